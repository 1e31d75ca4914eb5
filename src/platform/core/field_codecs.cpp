#include "platform/core/field_codecs.h"

namespace dc {

void Codec<bool>::read(bool& o, const Json& j, FieldContext&) {
  if (!j.is_boolean()) detail::fieldTypeError(j, "a boolean");
  o = j.get<bool>();
}
Json Codec<bool>::write(bool v) { return v; }

void Codec<int>::read(int& o, const Json& j, FieldContext&) {
  if (!j.is_number_integer()) detail::fieldTypeError(j, "an integer");
  if (j.is_number_unsigned() ? j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                             : (j.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                j.get<std::int64_t>() > std::numeric_limits<int>::max()))
    detail::fieldTypeError(j, "an integer that fits 32 bits");
  o = static_cast<int>(j.get<std::int64_t>());
}
Json Codec<int>::write(int v) { return v; }

void Codec<float>::read(float& o, const Json& j, FieldContext&) {
  if (!j.is_number()) detail::fieldTypeError(j, "a number");
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    detail::fieldTypeError(j, "a number in the range of a float");
  o = static_cast<float>(d);
}
Json Codec<float>::write(float v) { return v; }

void Codec<double>::read(double& o, const Json& j, FieldContext&) {
  if (!j.is_number()) detail::fieldTypeError(j, "a number");
  o = j.get<double>();
  if (!std::isfinite(o)) detail::fieldTypeError(j, "a finite number");
}
Json Codec<double>::write(double v) { return v; }

void Codec<std::string>::read(std::string& o, const Json& j, FieldContext&) {
  if (!j.is_string()) detail::fieldTypeError(j, "a string");
  o = j.get<std::string>();
}
Json Codec<std::string>::write(const std::string& v) { return v; }

}  // namespace dc
