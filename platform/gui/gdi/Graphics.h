#pragma once
// Anti-aliased drawing on a DC, shaped as the few GDI+ calls the framework makes: lines, paths
// with arcs, ellipses and rectangles in floating-point coordinates (pixel centres at whole
// numbers, as GDI+ has them), pictures drawn scaled. Angles are in degrees, clockwise on the
// screen. A call that fails returns its status and the drawing goes on. Use on the DC's thread,
// while the DC exists.
#include <vector>

#include "platform/gui/gdi/DecodedImage.h"
#include "platform/gui/WinGdi.h"

typedef struct _cairo cairo_t;

namespace platform::gui {

// GDI+'s status values.
enum class GraphicsStatus {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
};

class GraphicsPath {
public:
    void AddLine(float x1, float y1, float x2, float y2);
    // The arc of the ellipse in the box (x, y, width, height), from startAngle through sweepAngle.
    void AddArc(float x, float y, float width, float height, float startAngle, float sweepAngle);
    void AddRectangle(float x, float y, float width, float height);
    void AddEllipse(float x, float y, float width, float height);
    void StartFigure();
    void CloseFigure();
    bool IsEmpty() const { return m_segments.empty(); }

private:
    friend class Graphics;
    struct Segment {
        enum Kind { Line, Arc, Close, Start } kind;
        float a, b, c, d, e, f;
    };
    std::vector<Segment> m_segments;
};

class Graphics {
public:
    explicit Graphics(HDC dc);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    GraphicsStatus GetLastStatus() const { return m_lastStatus; }
    void SetAntiAlias(bool on) { m_antiAlias = on; }

    // Colours are COLORREF; alpha 255 is opaque.
    GraphicsStatus DrawLine(COLORREF color, float width, float x1, float y1, float x2, float y2, BYTE alpha = 255);
    GraphicsStatus DrawPath(COLORREF color, float width, const GraphicsPath& path, BYTE alpha = 255);
    GraphicsStatus FillPath(COLORREF color, const GraphicsPath& path, BYTE alpha = 255);
    GraphicsStatus DrawEllipse(COLORREF color, float width, float x, float y, float w, float h, BYTE alpha = 255);
    GraphicsStatus FillEllipse(COLORREF color, float x, float y, float w, float h, BYTE alpha = 255);
    GraphicsStatus DrawRectangle(COLORREF color, float width, float x, float y, float w, float h, BYTE alpha = 255);
    GraphicsStatus FillRectangle(COLORREF color, float x, float y, float w, float h, BYTE alpha = 255);
    // The whole picture scaled into the rectangle, smoothly.
    GraphicsStatus DrawImage(const DecodedImage& image, float x, float y, float w, float h);

    void TranslateTransform(float dx, float dy);
    void RotateTransform(float degrees);
    void ScaleTransform(float sx, float sy);
    void ResetTransform();

private:
    GraphicsStatus Fail(GraphicsStatus status);
    cairo_t* Begin();
    void End();
    void Path(const GraphicsPath& path);

    HDC m_dc;
    bool m_antiAlias = true;
    GraphicsStatus m_lastStatus = GraphicsStatus::Ok;
    double m_matrix[6] = {1, 0, 0, 1, 0, 0};
};

} // namespace platform::gui
