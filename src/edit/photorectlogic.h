// The crop rectangle of the photo dialog: a rectangle of fixed proportion over the working image,
// its four edge handles, the drags that resize or move it, and the decisions taken on a chosen
// picture before it is cropped.
#pragma once

#include <cstdint>

namespace osmir::edit {

struct TPhotoPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const TPhotoPoint&, const TPhotoPoint&) = default;
};

struct TPhotoSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const TPhotoSize&, const TPhotoSize&) = default;
};

// Right and bottom are exclusive: a point lies inside when left <= x < right and top <= y <
// bottom.
struct TPhotoRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(TPhotoPoint point) const {
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    }
    friend bool operator==(const TPhotoRect&, const TPhotoRect&) = default;
};

// What the dialog does with a decoded picture.
enum class TPictureIntake {
    Refused,    // too small to be a photo
    TakenWhole, // already of portrait proportion: stored as it is
    Cropped     // the operator cuts a portrait out of it
};

// The smallest picture taken, and the smallest crop rectangle the edge drags leave.
inline constexpr TPhotoSize kMinimumPhotoSize{80, 100};

TPictureIntake JudgePicture(TPhotoSize picture);

// The working image: the picture shrunk by a whole factor to fit into 1000 x 700 pixels.
int WorkingScale(TPhotoSize picture);
TPhotoSize WorkingSize(TPhotoSize picture);

// What a press on the image grabs, and so what the following moves do.
enum class TPhotoDrag { None, LeftEdge, TopEdge, RightEdge, BottomEdge, Move };

class TPhotoRectLogic {
public:
    // The side of the square that each handle presents to the mouse.
    static constexpr int kHandleSize = 12;

    TPhotoRectLogic(std::uint8_t ratioW, std::uint8_t ratioH);

    std::uint8_t RatioW() const { return ratioW_; }
    std::uint8_t RatioH() const { return ratioH_; }

    TPhotoRect GetRect() const;
    TPhotoPoint LeftMiddle() const;
    TPhotoPoint TopMiddle() const;
    TPhotoPoint RightMiddle() const;
    TPhotoPoint BottomMiddle() const;
    // The square of the handle at `point`.
    static TPhotoRect HandleSquare(TPhotoPoint point);

    void SetLeft(int left) { left_ = left; }
    void SetTop(int top) { top_ = top; }
    void SetWidthKeepRatio(int width);
    void SetHeightKeepRatio(int height);

    // The largest rectangle of the proportion that the working image holds, centred on it; the
    // working image is the area every later drag stays in.
    void FitInto(TPhotoSize working);
    TPhotoSize Working() const { return working_; }

    // The edge whose handle lies under `point` (left, top, right, bottom tested in that order),
    // or None.
    TPhotoDrag HandleAt(TPhotoPoint point) const;

    // A press: grabs a handle, else the rectangle itself when the point lies inside it.
    TPhotoDrag Press(TPhotoPoint point);
    void Release() { drag_ = TPhotoDrag::None; }
    TPhotoDrag Drag() const { return drag_; }
    // A move while a drag is held; false when it was ignored (nothing held, or the point lies
    // outside the working image). The rectangle never leaves the working image and an edge drag
    // never makes it smaller than kMinimumPhotoSize (unless it started smaller).
    bool MoveTo(TPhotoPoint point);

    // The part of the working image that the cut takes.
    TPhotoRect CutRect() const;

private:
    // Resizes from `edge` to `requested` along the edge's own axis (width for the side edges,
    // height for the others), keeping the opposite edge and the centre line through both.
    void ResizeFrom(TPhotoDrag edge, int requested);
    TPhotoRect ResizedFrom(TPhotoDrag edge, int mainSize) const;
    bool InsideWorking(const TPhotoRect& rect) const;
    void MoveBy(int dx, int dy);

    std::uint8_t ratioW_;
    std::uint8_t ratioH_;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    TPhotoSize working_;
    TPhotoDrag drag_ = TPhotoDrag::None;
    TPhotoPoint last_;
};

} // namespace osmir::edit
