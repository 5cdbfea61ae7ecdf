#pragma once
// The OpenGL enumeration values that code drawing through a RenderTarget
// passes to its state calls (setState, setBlendFunction, setPolygonMode,
// pushAttributes, the matrix modes), named once so that no file needs the
// GL headers or repeats the numbers.

namespace morvel3d {

// capabilities (setState)
constexpr unsigned glCullFace = 0x0B44;
constexpr unsigned glLineStipple = 0x0B24;
constexpr unsigned glLighting = 0x0B50;
constexpr unsigned glDepthTest = 0x0B71;
constexpr unsigned glBlend = 0x0BE2;
constexpr unsigned glPolygonOffsetFill = 0x8037;
constexpr unsigned glPointSmooth = 0x0B10;
constexpr unsigned glLineSmooth = 0x0B20;
constexpr unsigned glNormalize = 0x0BA1;
constexpr unsigned glColorMaterial = 0x0B57;

// blend factors (setBlendFunction)
constexpr unsigned glSrcAlpha = 0x0302;
constexpr unsigned glOneMinusSrcAlpha = 0x0303;

// faces and polygon modes (setPolygonMode)
constexpr unsigned glBack = 0x0405;
constexpr unsigned glFrontAndBack = 0x0408;
constexpr unsigned glLine = 0x1B01;
constexpr unsigned glFill = 0x1B02;

// matrix modes
constexpr unsigned glModelView = 0x1700;
constexpr unsigned glProjection = 0x1701;

// every attribute group (pushAttributes)
constexpr unsigned glAllAttribBits = 0x000FFFFF;

} // namespace morvel3d
