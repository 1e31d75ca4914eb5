#pragma once
// The meshes the scene renderer draws, on the GPU: the primitives and every
// mesh of the asset catalogue (inline triangles or an .obj file), each a
// vertex array with its vertex and index buffers. Ids are indices, stable
// for the library's life.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/desktop/gl.h"
#include "platform/desktop/mesh_data.h"

namespace dc {

struct AssetCatalogue;

// Points attributes 0..2 (position, normal, uv) of the bound vertex array at
// the bound array buffer of MeshVertex.
void bindMeshVertexLayout();

struct GpuMesh {
  GlVertexArray vertexArray;
  GlBuffer vertices, indices;
  GLsizei indexCount = 0;
  // A sphere around every vertex, in the mesh's own space.
  Vec3 boundsCentre{0};
  float boundsRadius = 0;
  // The box around every vertex, in the mesh's own space.
  Vec3 boxCentre{0}, boxHalf{0};
};

class MeshLibrary {
 public:
  // The primitives, unit sized and centred: a box of side 1, a plane of side
  // 1 facing +y, a sphere and a cylinder (along y, height 1) of diameter 1, a
  // capsule of diameter 1 and height 2 along y. The closed ones are wound
  // alike, so one culling rule hides their inner faces: clockwise seen from
  // outside in these coordinates (anticlockwise on the screen once a view
  // turns the world's left-handed axes into GL's).
  enum Primitive : int { Box, Plane, Sphere, Cylinder, Capsule, kPrimitiveCount };

  // Builds the primitives and the catalogue's meshes (.obj files relative to
  // `assetsDir`). False with `error` naming the mesh and file that failed.
  bool init(const AssetCatalogue& catalogue, const std::filesystem::path& assetsDir, std::string& error);
  // A primitive's name or a catalogue mesh's name; -1 when there is none.
  int find(std::string_view name) const;
  const GpuMesh& mesh(int id) const { return meshes_[static_cast<std::size_t>(id)]; }
  int count() const noexcept { return static_cast<int>(meshes_.size()); }

  static MeshData primitive(Primitive p);
  // Triangles with flat normals from x, y, z vertices and index triples.
  static MeshData fromTriangles(const std::vector<float>& xyz, const std::vector<int>& triangles);
  // An .obj file's triangles (render/obj_reader); false with `error` naming
  // the file, and the line and the index for a face that refers to nothing.
  static bool fromObjFile(const std::filesystem::path& file, MeshData& out, std::string& error);

 private:
  int add(std::string name, const MeshData& data);

  std::vector<GpuMesh> meshes_;
  std::map<std::string, int, std::less<>> byName_;
};

}  // namespace dc
