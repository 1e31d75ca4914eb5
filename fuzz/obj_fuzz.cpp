// Bytes as .obj mesh text: the reader returns triangles whose every index
// and number can be uploaded as is, or refuses the text with a reason and a
// line that exists, whatever the bytes. No GL: only the reader runs.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/desktop/obj_reader.h"

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "obj_fuzz: %s\n", what);
  std::abort();
}

bool finite(const float* v, int n) {
  return std::all_of(v, v + n, [](float x) { return std::isfinite(x); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  dc::MeshData mesh;
  dc::ObjError error;
  if (!dc::readObj(text, mesh, error)) {
    if (error.why.empty()) fail("refused without a reason");
    if (error.line > static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1)
      fail("refused at a line past the end");
    if (!mesh.vertices.empty() || !mesh.indices.empty()) fail("refused but kept triangles");
    return 0;
  }
  if (mesh.indices.empty() || mesh.indices.size() % 3 != 0) fail("not whole triangles");
  if (mesh.indices.size() > 3 * dc::kMaxObjTriangles) fail("more triangles than allowed");
  for (const std::uint32_t i : mesh.indices)
    if (i >= mesh.vertices.size()) fail("an index past the vertices");
  for (const dc::MeshVertex& v : mesh.vertices)
    if (!finite(v.position, 3) || !finite(v.normal, 3) || !finite(v.uv, 2)) fail("a number that is not finite");
  return 0;
}
