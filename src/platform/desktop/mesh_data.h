#pragma once
// Triangle geometry on the CPU, as the mesh library uploads it.
#include <cstdint>
#include <vector>

namespace dc {

struct MeshVertex {
  float position[3];
  float normal[3];
  float uv[2];
};

// Vertices and three indices into them for each triangle.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
};

}  // namespace dc
