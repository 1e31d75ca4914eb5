#pragma once
// The reader of .obj mesh text: positions (v), texture coordinates (vt),
// normals (vn) and polygon faces (f). Every other statement is skipped, and
// no file the text names (mtllib) is opened. Every index of every face is
// checked: one that refers to nothing is refused with its line. Needs no
// GL context; the mesh library uploads what it returns.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/desktop/mesh_data.h"

namespace dc {

struct ObjError {
  std::size_t line = 0;  // from 1; 0 when the fault is the whole text's
  std::string why;
};

// More triangles than this are refused: a mesh of the game has thousands.
inline constexpr std::size_t kMaxObjTriangles = std::size_t{1} << 20;

// The triangles of `text`, three vertices of their own each: a corner's
// normal and texture coordinate when it gives them, else the triangle's flat
// normal and (0, 0). A quad is split along its shorter diagonal, a larger
// polygon fanned from its first corner. Positive indices count from the
// first element of the whole text, negative ones back from the last one
// before the face. False with `error` at the first fault, `out` then empty.
bool readObj(std::string_view text, MeshData& out, ObjError& error);

}  // namespace dc
