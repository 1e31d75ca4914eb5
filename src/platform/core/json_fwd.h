#pragma once
// The JSON value type by name only: headers that pass values around include
// this; code that reads or builds them includes <nlohmann/json.hpp>.
#include <nlohmann/json_fwd.hpp>

namespace dc {
using Json = nlohmann::json;
}
