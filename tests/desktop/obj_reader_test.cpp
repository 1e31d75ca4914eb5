// The .obj reader on text alone (no GL): what it makes of faces, and that a
// face referring to an element the text lacks is refused with its line.
#include "platform/desktop/obj_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace dc {
namespace {

MeshData read(const std::string& text) {
  MeshData mesh;
  ObjError error;
  EXPECT_TRUE(readObj(text, mesh, error)) << "line " << error.line << ": " << error.why;
  return mesh;
}

const std::string kTriangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";

TEST(ObjReader, FacesBecomeTrianglesWithTheirCornersOwnNormalsAndCoordinates) {
  // Relative indices, comments, CRLF, statements that change nothing, and a
  // material file that is never opened.
  const MeshData quad = read(
      "# a square\r\nmtllib ../../../etc/passwd\r\no Square\r\n"
      "v 0 0 0\r\nv 1 0 0\r\nv 1 1 0\r\nv 0 1 0  # the last\r\n"
      "vt 0.25 0.75\r\nvn 0 0 -1\r\ns off\r\nusemtl paint\r\n"
      "f -4/1/1 -3/1/1 -2/1/1 -1/1/1\r\n");
  ASSERT_EQ(quad.indices.size(), 6u);
  ASSERT_EQ(quad.vertices.size(), 6u);
  for (const MeshVertex& v : quad.vertices) {
    EXPECT_FLOAT_EQ(v.normal[2], -1) << "the file's normal, not the flat one (+z)";
    EXPECT_FLOAT_EQ(v.uv[0], 0.25f);
    EXPECT_FLOAT_EQ(v.uv[1], 0.75f);
  }
  // Without normals a triangle's corners get its flat normal; a pentagon is
  // three triangles; a face may come before the vertices it names.
  const MeshData flat = read("f 1 2 3\n" + kTriangle);
  ASSERT_EQ(flat.vertices.size(), 3u);
  EXPECT_FLOAT_EQ(flat.vertices[0].normal[2], 1);
  EXPECT_EQ(read(kTriangle + "v 0 2 0\nv -1 1 0\nf 1 2 3 4 5\n").indices.size(), 9u);
  // Coordinates at the edge of float range still give a unit normal.
  const MeshData huge = read("v -3e38 0 0\nv 3e38 0 0\nv 0 3e38 0\nf 1 2 3\n");
  EXPECT_FLOAT_EQ(huge.vertices[0].normal[2], 1);
}

TEST(ObjReader, BadFacesAndNumbersAreRefusedWithTheirLine) {
  struct Case {
    std::string text;
    std::size_t line;
    const char* why;
  } cases[] = {
      {kTriangle + "f 1 2 4\n", 4, "vertex index 4, but there are 3 vertices"},
      {kTriangle + "f 1 2 99999999999999999999\n", 4, "vertex index \"99999999999999999999\" is out of range"},
      {kTriangle + "f -4 -1 -2\n", 4, "vertex index -4 reaches before the first of the 3 vertices so far"},
      {"v 0 0 0\nf -1 -2 -3\nv 1 0 0\nv 0 1 0\n", 2, "vertex index -2 reaches before the first of the 1"},
      {kTriangle + "f 0 1 2\n", 4, "vertex index 0"},
      {kTriangle + "vt 0 0\nf 1/1 2/2 3/1\n", 5, "texture coordinate index 2, but there are 1"},
      {kTriangle + "f 1/-1 2/1 3/1\n", 4, "texture coordinate index -1 reaches before the first of the 0"},
      {kTriangle + "vn 0 0 1\nf 1//1 2//1 3//2\n", 5, "normal index 2, but there are 1 normals"},
      {kTriangle + "vn 0 0 1\nf 1//1 2//-2 3//1\n", 5, "normal index -2 reaches before"},
      {kTriangle + "f 1 2 3\n\nf 1 2 3/1\n", 6, "texture coordinate index 1, but there are 0"},
      {kTriangle + "f 1/1/1/1 2 3\n", 4, "corner \"1/1/1/1\" is not v, v/vt, v//vn or v/vt/vn"},
      {kTriangle + "f 1/ 2 3\n", 4, "corner \"1/\""},
      {kTriangle + "f /1 2 3\n", 4, "corner \"/1\""},
      {kTriangle + "f 1 2 x\n", 4, "expected a vertex index, got \"x\""},
      {kTriangle + "f 1 2\n", 4, "three corners or more, got 2"},
      {"v 0 0\n", 1, "\"v\" needs x, y and z"},
      {"v 0 nan 0\n", 1, "expected a finite number, got \"nan\""},
      {"v 0 0 1e39\n", 1, "expected a finite number"},
      {"vn 0 0 1x\n", 1, "expected a finite number, got \"1x\""},
      {kTriangle, 0, "no faces"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    MeshData mesh;
    ObjError error;
    EXPECT_FALSE(readObj(c.text, mesh, error));
    EXPECT_EQ(error.line, c.line) << error.why;
    EXPECT_NE(error.why.find(c.why), std::string::npos) << error.why;
    EXPECT_TRUE(mesh.vertices.empty() && mesh.indices.empty());
  }
}

}  // namespace
}  // namespace dc
