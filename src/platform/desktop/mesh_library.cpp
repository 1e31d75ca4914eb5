/*
 * Builds vertex and index lists on the CPU and uploads each as a GpuMesh with its bounds. Shapes
 * come from generators, inline triangles or .obj text, and all of them meet in add, which gives
 * out the next index as the id and records the name. init adds the primitives first and then the
 * catalogue's meshes; find turns a name back into an id. The GL calls need a current context, so
 * init must run after one exists.
 */
#include "platform/desktop/mesh_library.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/file_io.h"
#include "platform/desktop/obj_reader.h"
#include "platform/scene/asset_catalogue.h"

namespace dc {

// The vertex array and the array buffer must both be bound before the call, because
// glVertexAttribPointer records the buffer bound at that moment. Component counts and offsets
// follow MeshVertex, so a change to its fields has to be made here too.
void bindMeshVertexLayout() {
  constexpr auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
}
namespace {

constexpr int kSlices = 20;
// Twelve steps of 15 degrees from pole to pole. Must stay even, so that row kStacks / 2 of
// roundBody falls on the equator.
constexpr int kStacks = 12;
constexpr float kTau = 2 * std::numbers::pi_v<float>;

void push(MeshData& m, Vec3 p, Vec3 n, Vec2 uv) {
  m.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}});
}

void quad(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

MeshData box() {
  MeshData m;
  // Each face by its normal and its picture's up; the picture's right is
  // then right as seen by someone facing the face, so images read the right
  // way round on every side.
  const Vec3 faces[6][2] = {{{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}},
                            {{0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},  {{0, -1, 0}, {0, 0, -1}}};
  for (const auto& f : faces) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    // For the +x face, n is (1, 0, 0) and v is (0, 1, 0), which makes u (0, 0, 1), so the first
    // corner is (0.5, -0.5, -0.5). Each face has four vertices of its own, because a shared corner
    // could not hold three normals.
    const Vec3 n = f[0], v = f[1], u = glm::cross(v, -n);
    push(m, 0.5f * (n - u - v), n, {0, 0});
    push(m, 0.5f * (n + u - v), n, {1, 0});
    push(m, 0.5f * (n + u + v), n, {1, 1});
    push(m, 0.5f * (n - u + v), n, {0, 1});
    quad(m, base, base + 1, base + 2, base + 3);
  }
  return m;
}

MeshData plane() {
  MeshData m;
  const Vec3 n(0, 1, 0);
  push(m, {-0.5f, 0, -0.5f}, n, {0, 0});
  push(m, {0.5f, 0, -0.5f}, n, {1, 0});
  push(m, {0.5f, 0, 0.5f}, n, {1, 1});
  push(m, {-0.5f, 0, 0.5f}, n, {0, 1});
  quad(m, 0, 1, 2, 3);
  return m;
}

// A sphere of radius 0.5 whose upper and lower halves sit `stretch` above
// and below the centre: a sphere for 0, a capsule otherwise. The equator's
// row comes twice, once for each half, and the band between them is the
// capsule's straight wall.
MeshData roundBody(float stretch) {
  MeshData m;
  constexpr int kRows = kStacks + 2;
  for (int row = 0; row < kRows; ++row) {
    const bool upper = row <= kStacks / 2;
    // Rows 6 and 7 both get i = 6, the equator, one raised by stretch and one lowered. For a
    // capsule that puts them at y 0.5 and -0.5, with the poles at 1 and -1; for a sphere they
    // coincide and the band between has no area.
    const int i = upper ? row : row - 1;
    const float phi = std::numbers::pi_v<float> * static_cast<float>(i) / kStacks;  // from the top
    const float y = std::cos(phi), r = std::sin(phi);
    const float offset = upper ? stretch : -stretch;
    // One column more than there are slices: the last repeats the first's position with u at 1
    // rather than 0, so the picture does not run backwards across the seam.
    for (int j = 0; j <= kSlices; ++j) {
      const float theta = kTau * static_cast<float>(j) / kSlices;
      const Vec3 n(r * std::cos(theta), y, r * std::sin(theta));
      push(m, 0.5f * n + Vec3(0, offset, 0), n,
           {static_cast<float>(j) / kSlices, 1 - static_cast<float>(row) / (kRows - 1)});
    }
  }
  const auto width = static_cast<std::uint32_t>(kSlices + 1);
  for (std::uint32_t row = 0; row + 1 < static_cast<std::uint32_t>(kRows); ++row)
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(kSlices); ++j) {
      const auto a = row * width + j;
      quad(m, a, a + width, a + width + 1, a + 1);
    }
  return m;
}

MeshData cylinder() {
  MeshData m;
  for (int side = 0; side < 2; ++side) {  // the wall
    for (int j = 0; j <= kSlices; ++j) {
      const float theta = kTau * static_cast<float>(j) / kSlices;
      const Vec3 n(std::cos(theta), 0, std::sin(theta));
      push(m, 0.5f * n + Vec3(0, side ? 0.5f : -0.5f, 0), n, {static_cast<float>(j) / kSlices, side ? 1.f : 0.f});
    }
  }
  const auto row = static_cast<std::uint32_t>(kSlices + 1);
  for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(kSlices); ++j) quad(m, j, j + 1, j + row + 1, j + row);
  for (int cap = 0; cap < 2; ++cap) {  // the ends
    const float y = cap ? 0.5f : -0.5f;
    const Vec3 n(0, cap ? 1 : -1, 0);
    const auto centre = static_cast<std::uint32_t>(m.vertices.size());
    push(m, {0, y, 0}, n, {0.5f, 0.5f});
    for (int j = 0; j <= kSlices; ++j) {
      const float theta = kTau * static_cast<float>(j) / kSlices;
      const float c = std::cos(theta), s = std::sin(theta);
      push(m, {0.5f * c, y, 0.5f * s}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(kSlices); ++j) {
      // Going up in j turns the same way at both ends, but they are seen from opposite sides, so
      // the lower cap swaps two indices to stay clockwise from outside.
      if (cap) {
        m.indices.insert(m.indices.end(), {centre, centre + 1 + j, centre + 2 + j});
      } else {
        m.indices.insert(m.indices.end(), {centre, centre + 2 + j, centre + 1 + j});
      }
    }
  }
  return m;
}

// The box and the sphere around every vertex.
void bounds(const MeshData& m, GpuMesh& gpu) {
  // An empty mesh keeps the zero bounds GpuMesh starts with.
  if (m.vertices.empty()) return;
  Vec3 lo(m.vertices[0].position[0], m.vertices[0].position[1], m.vertices[0].position[2]), hi = lo;
  for (const auto& v : m.vertices) {
    const Vec3 p(v.position[0], v.position[1], v.position[2]);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  gpu.boxCentre = gpu.boundsCentre = 0.5f * (lo + hi);
  gpu.boxHalf = 0.5f * (hi - lo);
  // Measured to the farthest vertex rather than to the box's corner, which can be farther out: the
  // sphere primitive gets 0.5, although its box's corner is 0.866 away.
  gpu.boundsRadius = 0;
  for (const auto& v : m.vertices)
    gpu.boundsRadius =
        std::max(gpu.boundsRadius, glm::length(Vec3(v.position[0], v.position[1], v.position[2]) - gpu.boxCentre));
}

}  // namespace

MeshData MeshLibrary::primitive(Primitive p) {
  switch (p) {
    case Box:
      return box();
    case Plane:
      return plane();
    case Sphere:
      return roundBody(0);
    case Cylinder:
      return cylinder();
    case Capsule:
      return roundBody(0.5f);
    case kPrimitiveCount:
      break;
  }
  return {};
}

// Each index must name a whole x, y, z triple of xyz. Corners are copied out for each triangle, so
// neighbours share no vertices and each face keeps its own normal; reversing a triple's order
// flips the computed normal.
MeshData MeshLibrary::fromTriangles(const std::vector<float>& xyz, const std::vector<int>& triangles) {
  MeshData m;
  const auto at = [&](int i) {
    const auto k = static_cast<std::size_t>(i) * 3;
    return Vec3(xyz[k], xyz[k + 1], xyz[k + 2]);
  };
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const Vec3 a = at(triangles[t]), b = at(triangles[t + 1]), c = at(triangles[t + 2]);
    const Vec3 cross = glm::cross(b - a, c - a);
    const float length = glm::length(cross);
    // A triangle without area has no direction of its own and would divide by zero, so it gets an
    // upward normal.
    const Vec3 n = length > 0 ? cross / length : Vec3(0, 1, 0);
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    push(m, a, n, {a.x, a.z});
    push(m, b, n, {b.x, b.z});
    push(m, c, n, {c.x, c.z});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
  }
  return m;
}

bool MeshLibrary::fromObjFile(const std::filesystem::path& file, MeshData& out, std::string& error) {
  out = {};
  std::string text, why;
  if (const FileRead r = readWholeFile(file, text, why); r != FileRead::kRead) {
    error = r == FileRead::kMissing ? fmt::format("mesh file {} not found", file.string())
                                    : fmt::format("mesh file {} cannot be read: {}", file.string(), why);
    return false;
  }
  ObjError bad;
  if (readObj(text, out, bad)) return true;
  // The reader leaves the line at 0 for a fault of the whole text, such as one with no faces.
  error = bad.line == 0 ? fmt::format("mesh file {}: {}", file.string(), bad.why)
                        : fmt::format("mesh file {} line {}: {}", file.string(), bad.line, bad.why);
  return false;
}

bool MeshLibrary::init(const AssetCatalogue& catalogue, const std::filesystem::path& assetsDir, std::string& error) {
  meshes_.clear();
  byName_.clear();
  static constexpr const char* kNames[kPrimitiveCount] = {"box", "plane", "sphere", "cylinder", "capsule"};
  // Going first into an empty list gives each primitive an id equal to its enum value, from 0 for
  // Box to 4 for Capsule; kNames must keep the enum's order.
  for (int p = 0; p < kPrimitiveCount; ++p) add(kNames[p], primitive(static_cast<Primitive>(p)));
  for (const auto& [name, asset] : catalogue.meshes) {
    if (byName_.count(name) != 0) continue;  // a primitive's name stays the primitive
    MeshData data;
    if (!asset.file.empty()) {
      std::string why;
      if (!fromObjFile(assetsDir / asset.file, data, why)) {
        error = fmt::format("mesh '{}': {}", name, why);
        return false;
      }
    } else {
      data = fromTriangles(asset.vertices, asset.triangles);
    }
    add(name, data);
  }
  return true;
}

int MeshLibrary::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? -1 : it->second;
}

int MeshLibrary::add(std::string name, const MeshData& data) {
  GpuMesh gpu;
  gpu.vertexArray = GlVertexArray::create();
  gpu.vertices = GlBuffer::create();
  gpu.indices = GlBuffer::create();
  glBindVertexArray(gpu.vertexArray.id());
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  // The vertex array records this binding, so it must already be bound here and be unbound before
  // another index buffer is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  bindMeshVertexLayout();
  glBindVertexArray(0);
  gpu.indexCount = static_cast<GLsizei>(data.indices.size());
  bounds(data, gpu);
  const int id = static_cast<int>(meshes_.size());
  meshes_.push_back(std::move(gpu));
  byName_.emplace(std::move(name), id);
  return id;
}

}  // namespace dc
