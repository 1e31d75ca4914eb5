#pragma once
// The links the front end opens. They are opened only through
// Application::openURL, which accepts http, https and store links and never
// hands them to a shell.
namespace dc::links {

inline constexpr const char* kPrivacyPolicy = "https://dustcart.example/privacy";
inline constexpr const char* kDeveloperPage = "store://developer?id=Dustcart+Games";
inline constexpr const char* kThisGameStorePage = "store://details?id=com.dustcart.game";
inline constexpr const char* kOtherGameStorePage = "store://details?id=com.dustcart.streetsweeper";

}  // namespace dc::links
