// Forwards drawing calls to OpenGL and GLU, and keeps in members the little that GL is not asked
// for: window size, viewport, background, current colour and picking mode. A frame starts with
// setupFrame, which puts GL and current_ into a known state; matrices, colours and vertices then
// go straight to the context. Picking mode changes the path of colours, of setState and of text,
// so that the pixels hold object numbers. Conversions between window and model read the matrices
// back from GL and so depend on what is loaded at the call. The macro below has to precede the GL
// headers, which declare the buffer functions only when it is set.
#define GL_GLEXT_PROTOTYPES 1
#include "brandol/RenderTargetOpenGL.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace morvel3d {

namespace {

// One new object name from a glGen* call; the deletion of one through the
// matching glDelete* call (0 names nothing).
template <typename Generate> unsigned generateName(Generate generate) {
    // Starting from 0 means that a call which writes no name returns 0, which deleteName skips.
    GLuint name = 0;
    generate(1, &name);
    return name;
}

template <typename Delete> void deleteName(Delete remove, unsigned name) {
    const GLuint n = name;
    if (n) remove(1, &n);
}

// Capabilities that would change picked numbers.
bool colourChanging(unsigned capability) {
    // Blending, smoothing or dithering could mix numbers: object 2 half covered by object 4 would
    // read back as 3, a different object.
    switch (capability) {
    case GL_LIGHTING:
    case GL_BLEND:
    case GL_TEXTURE_1D:
    case GL_TEXTURE_2D:
    case GL_FOG:
    case GL_DITHER:
    case GL_LINE_SMOOTH:
    case GL_POINT_SMOOTH:
    case GL_POLYGON_SMOOTH:
    case GL_MULTISAMPLE:
        return true;
    default:
        return false;
    }
}

void setEnabled(GLenum capability, bool on) {
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

void colourOf(const QColor& c, float rgba[4]) {
    rgba[0] = float(c.redF());
    rgba[1] = float(c.greenF());
    rgba[2] = float(c.blueF());
    rgba[3] = float(c.alphaF());
}

} // namespace

RenderTargetOpenGL::RenderTargetOpenGL() = default;

RenderTargetOpenGL::~RenderTargetOpenGL() {
    // quadrics are plain memory of GLU, valid without a context
    for (void* q : quadrics_)
        gluDeleteQuadric(static_cast<GLUquadric*>(q));
}

void RenderTargetOpenGL::setupFrame() {
    glEnable(GL_DEPTH_TEST);
    // With GL_LEQUAL a later fragment at the same depth wins, so something drawn again on the same
    // surface shows.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glShadeModel(GL_SMOOTH);
    // Normals are brought back to unit length after the modelview matrix, which scale() may have
    // stretched; lighting would otherwise change with the scale.
    glEnable(GL_NORMALIZE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // the default row alignment: Qt's painter, which draws text and the
    // legend into the same context, uploads its glyphs with it
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // one white light from the viewer's upper left, fixed to the eye
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // GL transforms a light position by the modelview matrix of the moment it is set. The identity
    // keeps this one fixed to the eye, and its fourth component 0 makes it a direction and not a
    // point.
    glLoadIdentity();
    const GLfloat position[4] = {-0.3f, 0.5f, 1.0f, 0.0f};
    const GLfloat ambient[4] = {0.35f, 0.35f, 0.35f, 1.0f};
    const GLfloat diffuse[4] = {0.75f, 0.75f, 0.75f, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glPopMatrix();
    glEnable(GL_LIGHT0);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    // The mode is chosen before GL_COLOR_MATERIAL is enabled, because from that moment the current
    // colour is written into the chosen material properties. Lit surfaces then take their colour
    // from setColor.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    // setState only refuses to switch such capabilities on, so those left on by normal drawing are
    // switched off here.
    if (picking_) {
        glDisable(GL_DITHER);
        glDisable(GL_MULTISAMPLE);
        glDisable(GL_LINE_SMOOTH);
        glDisable(GL_POINT_SMOOTH);
    } else {
        glEnable(GL_DITHER);
    }
    // current_ and the GL colour are set together, as renderText takes its ink from current_ and
    // not from GL.
    current_ = Qt::black;
    glColor4f(0.f, 0.f, 0.f, 1.f);
}

void RenderTargetOpenGL::reset() { setupFrame(); }

void RenderTargetOpenGL::setState(unsigned capability, bool on) {
    // Switching off still passes in picking mode, since it cannot disturb the numbers.
    if (picking_ && on && colourChanging(capability)) return;
    setEnabled(capability, on);
}

void RenderTargetOpenGL::setColor(unsigned value) {
    // The same argument means two things: an object number while picking, an AARRGGBB colour
    // otherwise. Object 300 is 0x00012C and is drawn as red 0, green 1, blue 44; numbers above
    // 0xFFFFFF lose their high bits. current_ is left alone while picking.
    if (picking_) {
        // the object number, 24 bits
        glColor4ub(GLubyte((value >> 16) & 0xFF), GLubyte((value >> 8) & 0xFF), GLubyte(value & 0xFF), 255);
        return;
    }
    // fromRgba keeps the top byte as alpha, so 0x80FF0000 is a half transparent red.
    current_ = QColor::fromRgba(value);
    glColor4ub(GLubyte(current_.red()), GLubyte(current_.green()), GLubyte(current_.blue()), GLubyte(current_.alpha()));
}

void RenderTargetOpenGL::setColor(const QColor& color, quint8 alpha) {
    // Real colours are dropped while picking, so the number set by the unsigned overload stays in
    // force for the vertices that follow.
    if (picking_) return;
    current_ = color;
    // The separate alpha replaces the one held in color.
    current_.setAlpha(alpha);
    glColor4ub(GLubyte(color.red()), GLubyte(color.green()), GLubyte(color.blue()), GLubyte(alpha));
}

void RenderTargetOpenGL::setColor(double red, double green, double blue, double alpha) {
    if (picking_) return;
    // QColor's floating components belong in 0 to 1, so the remembered colour is clamped, while GL
    // gets the values as given.
    current_ = QColor::fromRgbF(qBound(0.0, red, 1.0), qBound(0.0, green, 1.0), qBound(0.0, blue, 1.0),
                                qBound(0.0, alpha, 1.0));
    glColor4d(red, green, blue, alpha);
}

void RenderTargetOpenGL::setPointSize(double size) { glPointSize(GLfloat(size)); }

// The pattern shows only while GL_LINE_STIPPLE is enabled through setState; each of its bits
// covers factor pixels.
void RenderTargetOpenGL::setLineStipple(int factor, quint16 pattern) { glLineStipple(factor, pattern); }

void RenderTargetOpenGL::setLineWidth(double width) { glLineWidth(GLfloat(width)); }

void RenderTargetOpenGL::setPolygonMode(unsigned face, unsigned mode) { glPolygonMode(face, mode); }

void RenderTargetOpenGL::setBlendFunction(unsigned source, unsigned destination) { glBlendFunc(source, destination); }

void RenderTargetOpenGL::setDepthMask(bool write) { glDepthMask(write ? GL_TRUE : GL_FALSE); }

void RenderTargetOpenGL::setSmoothShadeModel(bool smooth) { glShadeModel(smooth ? GL_SMOOTH : GL_FLAT); }

void RenderTargetOpenGL::enableClipPlane(int index, bool on) { setEnabled(GL_CLIP_PLANE0 + index, on); }

void RenderTargetOpenGL::setClipPlane(int index, const double equation[4]) {
    // The equation is read in the coordinates of the modelview matrix in force at this call, and
    // later matrix changes do not move the plane. Points where ax + by + cz + d is at least 0 are
    // kept: (0, 0, 1, -2) keeps z from 2 upwards.
    glClipPlane(GL_CLIP_PLANE0 + index, equation);
}

void RenderTargetOpenGL::setClockwiseWinding(bool clockwise) { glFrontFace(clockwise ? GL_CW : GL_CCW); }

void RenderTargetOpenGL::setPolygonOffset(double factor, double units) {
    glPolygonOffset(GLfloat(factor), GLfloat(units));
}

void RenderTargetOpenGL::setCullFace(unsigned face) { glCullFace(face); }

void RenderTargetOpenGL::setTwoSidedLighting(bool on) { glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, on ? 1 : 0); }

void RenderTargetOpenGL::setClearColor(const QColor& color) {
    glClearColor(GLfloat(color.redF()), GLfloat(color.greenF()), GLfloat(color.blueF()), GLfloat(color.alphaF()));
}

void RenderTargetOpenGL::enableLight(int index, bool on) { setEnabled(GL_LIGHT0 + index, on); }

void RenderTargetOpenGL::setLightAmbient(int index, const QColor& color) {
    float c[4];
    colourOf(color, c);
    glLightfv(GL_LIGHT0 + index, GL_AMBIENT, c);
}

void RenderTargetOpenGL::setLightDiffuse(int index, const QColor& color) {
    float c[4];
    colourOf(color, c);
    glLightfv(GL_LIGHT0 + index, GL_DIFFUSE, c);
}

void RenderTargetOpenGL::setLightPosition(int index, const double position[4]) {
    // As in setupFrame, the position passes through the current modelview matrix, so the view must
    // be loaded first for a light fixed to the model.
    const GLfloat p[4] = {GLfloat(position[0]), GLfloat(position[1]), GLfloat(position[2]), GLfloat(position[3])};
    glLightfv(GL_LIGHT0 + index, GL_POSITION, p);
}

void RenderTargetOpenGL::setViewport(int x, int y, int width, int height) {
    // Remembered for windowToViewport and getViewportSize, which do not ask GL.
    viewport_ = QRect(x, y, width, height);
    glViewport(x, y, width, height);
}

void RenderTargetOpenGL::setMatrixMode(unsigned mode) { glMatrixMode(mode); }

void RenderTargetOpenGL::loadIdentity() { glLoadIdentity(); }

void RenderTargetOpenGL::setOrtho(double left, double right, double bottom, double top, double zNear, double zFar) {
    // This multiplies the current matrix, as setPerspective and lookAt do, so select the mode and
    // call loadIdentity first.
    glOrtho(left, right, bottom, top, zNear, zFar);
}

void RenderTargetOpenGL::setPerspective(double fovy, double aspect, double zNear, double zFar) {
    gluPerspective(fovy, aspect, zNear, zFar);
}

void RenderTargetOpenGL::lookAt(const DVect3& eye, const DVect3& centre, const DVect3& up) {
    gluLookAt(eye.x(), eye.y(), eye.z(), centre.x(), centre.y(), centre.z(), up.x(), up.y(), up.z());
}

void RenderTargetOpenGL::translate(const DVect3& offset) { glTranslated(offset.x(), offset.y(), offset.z()); }

void RenderTargetOpenGL::scale(const DVect3& factors) { glScaled(factors.x(), factors.y(), factors.z()); }

void RenderTargetOpenGL::rotate(double angle, const DVect3& axis) { glRotated(angle, axis.x(), axis.y(), axis.z()); }

void RenderTargetOpenGL::multiply(const double matrix[16]) { glMultMatrixd(matrix); }

void RenderTargetOpenGL::pushMatrix() { glPushMatrix(); }

void RenderTargetOpenGL::popMatrix() { glPopMatrix(); }

DVect3 RenderTargetOpenGL::windowToReal(const DVect3& window) {
    // The matrices and viewport are those loaded now, so call this while the scene's own
    // transformation is in force. window counts from the lower left, with z the depth from 0 at
    // the near plane to 1 at the far one. Matrices that cannot be inverted give a default DVect3,
    // which a caller cannot tell from a real result.
    GLdouble mv[16], proj[16];
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glGetIntegerv(GL_VIEWPORT, vp);
    GLdouble x = 0, y = 0, z = 0;
    if (gluUnProject(window.x(), window.y(), window.z(), mv, proj, vp, &x, &y, &z) != GL_TRUE) return DVect3();
    return DVect3(x, y, z);
}

DVect3 RenderTargetOpenGL::windowToReal(const QPoint& point, double depth) {
    // Qt counts rows from the top and GL from the bottom: in a window 600 high, row 0 becomes 599
    // and row 599 becomes 0. The height is that of the window, not of the viewport, because GL
    // places the viewport within the window.
    return windowToReal(DVect3(point.x(), windowSize_.height() - 1 - point.y(), depth));
}

DVect3 RenderTargetOpenGL::realToWindow(const DVect3& real) {
    GLdouble mv[16], proj[16];
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glGetIntegerv(GL_VIEWPORT, vp);
    GLdouble x = 0, y = 0, z = 0;
    if (gluProject(real.x(), real.y(), real.z(), mv, proj, vp, &x, &y, &z) != GL_TRUE) return DVect3();
    return DVect3(x, y, z);
}

DVect2 RenderTargetOpenGL::windowToViewport(const QPoint& point) {
    // With a window 600 high and a viewport starting at (50, 100), the point (60, 489) gives x =
    // 60 - 50 = 10 and y = 599 - 489 - 100 = 10.
    return DVect2(point.x() - viewport_.x(), windowSize_.height() - 1 - point.y() - viewport_.y());
}

void RenderTargetOpenGL::setupTwoDimensionalTransformation(double depth) {
    // GL is called directly and not through setViewport, so viewport_ goes on describing the
    // scene's part of the window. One unit is now one pixel, counted from the lower left. Both
    // matrices are overwritten; a caller who needs them again encloses this in pushAll and popAll.
    glViewport(0, 0, windowSize_.width(), windowSize_.height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, windowSize_.width(), 0.0, windowSize_.height(), 0.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // eye z -depth lies at window depth depth
    glTranslated(0.0, 0.0, -depth);
}

void RenderTargetOpenGL::pushAll() {
    // The attributes go first so that the caller's matrix mode is saved before it is changed
    // below. The matrix stacks are not part of the attributes and are pushed on their own. Members
    // such as current_ are not saved.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
}

void RenderTargetOpenGL::popAll() {
    // The reverse of pushAll: the attributes come last, which also brings back the caller's matrix
    // mode and viewport.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
}

void RenderTargetOpenGL::pushAttributes(unsigned mask) { glPushAttrib(mask); }

void RenderTargetOpenGL::popAttributes() { glPopAttrib(); }

void RenderTargetOpenGL::getModelViewMatrix(double* matrix) { glGetDoublev(GL_MODELVIEW_MATRIX, matrix); }

void RenderTargetOpenGL::clearRender() {
    // Black is object number 0, the background, so an untouched pixel reads as no object.
    if (picking_)
        glClearColor(0.f, 0.f, 0.f, 1.f);
    else
        setClearColor(background_);
    glClearDepth(1.0);
    // glClear obeys the depth mask, so depth writing must be on, as setupFrame leaves it.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The value is passed on unchanged, so the Object enumerators must equal GL's primitive codes.
void RenderTargetOpenGL::begin(Object kind) { glBegin(GLenum(kind)); }

void RenderTargetOpenGL::end() { glEnd(); }

void RenderTargetOpenGL::setVertexNormal(const DVect3& normal) { glNormal3d(normal.x(), normal.y(), normal.z()); }

void RenderTargetOpenGL::setVertexTexture1(double s) { glTexCoord1d(s); }

void RenderTargetOpenGL::setVertex(int x, int y) { glVertex2i(x, y); }

void RenderTargetOpenGL::setVertex(double x, double y) { glVertex2d(x, y); }

void RenderTargetOpenGL::setVertex(double x, double y, double z) { glVertex3d(x, y, z); }

void RenderTargetOpenGL::setVertex(const DVect3& point) { glVertex3d(point.x(), point.y(), point.z()); }

void RenderTargetOpenGL::setVertex(const DVect2& point) { glVertex2d(point.x(), point.y()); }

void RenderTargetOpenGL::setVertexEdge(bool edge) { glEdgeFlag(edge ? GL_TRUE : GL_FALSE); }

void RenderTargetOpenGL::renderText(int x, int y, const QString& text, const QFont& font) {
    // Text would leave its ink colour among the object numbers, so it is not drawn while picking.
    if (picking_ || text.isEmpty()) return;
    const QFontMetrics metrics(font);
    // The two extra columns leave one free on each side of the text.
    const int width = metrics.horizontalAdvance(text) + 2;
    const int height = metrics.height();
    if (width <= 0 || height <= 0) return;
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is mirrored and read.
        QPainter painter(&image);
        painter.setFont(font);
        QColor ink = current_;
        // Opaque ink leaves alpha to hold only the coverage of the glyphs, which the blending
        // below uses.
        ink.setAlpha(255);
        painter.setPen(ink);
        painter.drawText(1, metrics.ascent(), text);
    }
    // OpenGL rows run bottom-up; (x, y) is the base line's left end
    const QImage rows = image.mirrored();
    // Covers the enable flags, the blend function and the raster position changed below. The
    // unpack alignment is client state outside this stack, so it is put back to 4 by hand.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_PIXEL_MODE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_1D);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Window positions bypass the matrices and stay valid left of or below the window, so text
    // that begins outside is cut and not lost. For x = 50, y = 100 and a descent of 4 the image
    // starts at (49, 96), which puts the text at 50 and its base line at 100.
    glWindowPos2i(x - 1, y - metrics.descent());
    glDrawPixels(width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.constBits());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPopAttrib();
}

void RenderTargetOpenGL::renderText(const DVect3& point, const QString& text, const QFont& font) {
    // Neither flag moves the text, so its base line starts at the projected point.
    renderText(point, text, font, Qt::AlignLeft | Qt::AlignBottom);
}

void RenderTargetOpenGL::renderText(const DVect3& point, const QString& text, const QFont& font, int alignment) {
    if (picking_ || text.isEmpty()) return;
    const DVect3 w = realToWindow(point);
    if (w.z() < 0.0 || w.z() > 1.0) return; // outside the clipping planes
    const QFontMetrics metrics(font);
    int x = int(std::lround(w.x())), y = int(std::lround(w.y()));
    const int width = metrics.horizontalAdvance(text);
    // For a text 40 wide at x = 100, right alignment starts it at 60 and centring at 80.
    if (alignment & Qt::AlignRight)
        x -= width;
    else if (alignment & Qt::AlignHCenter)
        x -= width / 2;
    // With ascent 12 and descent 4, top alignment lowers the base line by 12 so the text hangs
    // from the point; vertical centring lowers it by 4, which leaves 8 pixels above the point and
    // 8 below.
    if (alignment & Qt::AlignTop)
        y -= metrics.ascent();
    else if (alignment & Qt::AlignVCenter)
        y -= (metrics.ascent() - metrics.descent()) / 2;
    renderText(x, y, text, font);
}

void RenderTargetOpenGL::finish() { glFinish(); }

// The result is the first of range consecutive names, or 0 on failure; deleteList needs the same
// first name and range.
unsigned RenderTargetOpenGL::generateList(int range) { return range > 0 ? glGenLists(range) : 0; }

void RenderTargetOpenGL::deleteList(unsigned list, int range) {
    if (list && range > 0) glDeleteLists(list, range);
}

void RenderTargetOpenGL::newList(unsigned list, bool execute) {
    // Checks of picking_ run while the list is compiled, so it replays the colours of the mode it
    // was compiled in. Reading matrices is not recorded either: text at a model point is placed by
    // the matrices of compile time.
    glNewList(list, execute ? GL_COMPILE_AND_EXECUTE : GL_COMPILE);
}

void RenderTargetOpenGL::endList() { glEndList(); }

void RenderTargetOpenGL::callList(unsigned list) {
    if (list) glCallList(list);
}

unsigned RenderTargetOpenGL::generateTexture() { return generateName(glGenTextures); }

void RenderTargetOpenGL::deleteTexture(unsigned texture) { deleteName(glDeleteTextures, texture); }

void RenderTargetOpenGL::bindTexture(unsigned target, unsigned texture) { glBindTexture(target, texture); }

void RenderTargetOpenGL::setPixelStore(unsigned name, int value) { glPixelStorei(name, value); }

void RenderTargetOpenGL::setTexParameter(unsigned target, unsigned name, int value) {
    glTexParameteri(target, name, value);
}

void RenderTargetOpenGL::setTexEnvironment(unsigned name, int value) { glTexEnvi(GL_TEXTURE_ENV, name, value); }

void RenderTargetOpenGL::setTexImage1D(int width, const quint8* rgba) {
    // Fills level 0 of the texture bound to GL_TEXTURE_1D, reading 4 bytes per texel, so rgba must
    // hold 4 * width bytes.
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA, width, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void RenderTargetOpenGL::setClientState(unsigned array, bool on) {
    if (on)
        glEnableClientState(array);
    else
        glDisableClientState(array);
}

// Values are tightly packed, size per vertex. GL reads the array at drawArray, so it must live
// until then; with a buffer bound to GL_ARRAY_BUFFER, data is an offset into that buffer.
void RenderTargetOpenGL::setVertexPointer(int size, const double* data) { glVertexPointer(size, GL_DOUBLE, 0, data); }

void RenderTargetOpenGL::setNormalPointer(const double* data) { glNormalPointer(GL_DOUBLE, 0, data); }

void RenderTargetOpenGL::setEdgePointer(const unsigned char* data) { glEdgeFlagPointer(0, data); }

void RenderTargetOpenGL::setColorPointer(int size, const quint8* data) {
    if (!picking_) glColorPointer(size, GL_UNSIGNED_BYTE, 0, data);
}

void RenderTargetOpenGL::setTexturePointer(int size, const double* data) {
    glTexCoordPointer(size, GL_DOUBLE, 0, data);
}

void RenderTargetOpenGL::drawArray(Object kind, int first, int count) {
    if (count > 0) glDrawArrays(GLenum(kind), first, count);
}

unsigned RenderTargetOpenGL::generateBuffer() { return generateName(glGenBuffers); }

void RenderTargetOpenGL::deleteBuffer(unsigned buffer) { deleteName(glDeleteBuffers, buffer); }

void RenderTargetOpenGL::bindBuffer(unsigned target, unsigned buffer) { glBindBuffer(target, buffer); }

void RenderTargetOpenGL::setBufferData(unsigned target, qint64 size, const void* data, unsigned usage) {
    // Replaces the whole storage of the buffer bound to target; null data reserves size bytes with
    // undefined contents.
    glBufferData(target, GLsizeiptr(size), data, usage);
}

void* RenderTargetOpenGL::newQuadric() {
    GLUquadric* q = gluNewQuadric();
    // Recorded so that the destructor can free it. A null result goes back to the caller, and the
    // other quadric calls ignore it.
    if (q) quadrics_ << q;
    return q;
}

void RenderTargetOpenGL::deleteQuadric(void* quadric) {
    // Pointers that newQuadric did not give out, or that were already deleted, are not in the list
    // and are ignored.
    if (!quadric || !quadrics_.removeOne(quadric)) return;
    gluDeleteQuadric(static_cast<GLUquadric*>(quadric));
}

void RenderTargetOpenGL::setQuadricNormals(void* quadric, unsigned normals) {
    if (quadric) gluQuadricNormals(static_cast<GLUquadric*>(quadric), normals);
}

void RenderTargetOpenGL::setQuadricDrawStyle(void* quadric, unsigned style) {
    if (quadric) gluQuadricDrawStyle(static_cast<GLUquadric*>(quadric), style);
}

void RenderTargetOpenGL::drawCylinder(void* quadric, double base, double top, double height, int slices, int stacks) {
    if (quadric) gluCylinder(static_cast<GLUquadric*>(quadric), base, top, height, slices, stacks);
}

void RenderTargetOpenGL::drawDisk(void* quadric, double inner, double outer, int slices, int loops) {
    if (quadric) gluDisk(static_cast<GLUquadric*>(quadric), inner, outer, slices, loops);
}

void RenderTargetOpenGL::drawSphere(void* quadric, double radius, int slices, int stacks) {
    if (quadric) gluSphere(static_cast<GLUquadric*>(quadric), radius, slices, stacks);
}

void RenderTargetOpenGL::renderControlPoint(const DVect2& point) {
    // Half the side in current units: a point at (10, 10) gives a square from 7 to 13, in pixels
    // under the two-dimensional transformation.
    constexpr double half = 3.0;
    glBegin(GL_LINE_LOOP);
    glVertex2d(point.x() - half, point.y() - half);
    glVertex2d(point.x() + half, point.y() - half);
    glVertex2d(point.x() + half, point.y() + half);
    glVertex2d(point.x() - half, point.y() + half);
    glEnd();
}

void RenderTargetOpenGL::renderOutline(const DVect2& lower, const DVect2& upper) {
    glBegin(GL_LINE_LOOP);
    glVertex2d(lower.x(), lower.y());
    glVertex2d(upper.x(), lower.y());
    glVertex2d(upper.x(), upper.y());
    glVertex2d(lower.x(), upper.y());
    glEnd();
}

void RenderTargetOpenGL::setupInteractive1() {
    // solid marks over the scene in the colour opposite to the background
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LINE_STIPPLE);
    glLineWidth(1.f);
    // Each channel is inverted: white gives black, and (0, 0, 128) gives (255, 255, 127).
    const QColor mark = QColor::fromRgb(255 - background_.red(), 255 - background_.green(), 255 - background_.blue());
    setColor(mark, 255);
}

void RenderTargetOpenGL::setupInteractive2() {
    // the same, dashed, for marks of what is being moved
    setupInteractive1();
    // Has to follow setupInteractive1, which switches stippling off. With factor 1 the pattern
    // alternates four pixels off and four on.
    glLineStipple(1, 0xF0F0);
    glEnable(GL_LINE_STIPPLE);
}

} // namespace morvel3d
