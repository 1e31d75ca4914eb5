#pragma once
// Every key the game keeps in the saved preferences.
namespace dc::keys {

inline constexpr const char* TermsShown = "TermsShown";                    // int 0/1
inline constexpr const char* userConsent = "userConsent";                  // int 1 agreed, 0 declined
inline constexpr const char* InfoShown = "InfoShown";                      // string "Shown"; presence counts
inline constexpr const char* CompletedLevels = "CompletedLevels";          // int 0..9
inline constexpr const char* Tutorial_Start = "Tutorial_Start";            // int 0/1
inline constexpr const char* levelState = "levelState";                    // string "completed" / "falied"
inline constexpr const char* Time = "Time";                                // int seconds
inline constexpr const char* level = "level";                              // int
inline constexpr const char* Truck = "Truck";                              // int 1..4
inline constexpr const char* rateUsDialog = "rateUsDialog";                // string "rated"
inline constexpr const char* Rateuskey = "Rateuskey";                      // string "true"
inline constexpr const char* gamecountkey = "gamecountkey";                // int launches
inline constexpr const char* unlockedLevelsKey = "unlockedLevelsKey";      // int
inline constexpr const char* MinimapCameraHeight = "MinimapCameraHeight";  // float, the minimap's own

}  // namespace dc::keys
