// The crop rectangle of the photo dialog and the decisions on a chosen picture.
#include "edit/photorectlogic.h"

#include <algorithm>

namespace osmir::edit {

namespace {

// Decides by size whether a picture is refused, taken whole or cropped, and keeps a crop rectangle
// of fixed proportion over the shrunk picture. FitInto has to come first: it sets working_, the
// area that bounds pointer positions, growth and the final cut. Press then picks the drag and
// stores the pointer in last_, and MoveTo turns the step since last_ into a resize or a shift. A
// resize tries candidate rectangles without touching the fields and stores the one it settles on.
constexpr TPhotoSize kWorkingLimit{1000, 700};

bool IsSideEdge(TPhotoDrag edge) {
    return edge == TPhotoDrag::LeftEdge || edge == TPhotoDrag::RightEdge;
}

} // namespace

// The minimum is tested first, so a tiny picture of good proportion is still refused. 100 x 120
// gives 600 >= 600 and 1200 <= 1300 and is taken whole; 100 x 131 fails the second test (1310 >
// 1300) and is cropped.
TPictureIntake JudgePicture(TPhotoSize picture) {
    if (picture.height < kMinimumPhotoSize.height || picture.width < kMinimumPhotoSize.width) {
        return TPictureIntake::Refused;
    }
    // 1.2 <= height / width <= 1.3, compared exactly in integers.
    const long long width = picture.width;
    const long long height = picture.height;
    if (5 * height >= 6 * width && 10 * height <= 13 * width) {
        return TPictureIntake::TakenWhole;
    }
    return TPictureIntake::Cropped;
}

// Division rounded up on both axes, the larger factor winning: a width of 1000 needs 1, 1001 needs
// 2. A size of zero still gives 1, so WorkingSize has no zero divisor then.
int WorkingScale(TPhotoSize picture) {
    return std::max((picture.width - 1) / kWorkingLimit.width + 1,
                    (picture.height - 1) / kWorkingLimit.height + 1);
}

// Remainders are cut off: 2500 x 1500 has scale 3 and becomes 833 x 500.
TPhotoSize WorkingSize(TPhotoSize picture) {
    const int scale = WorkingScale(picture);
    return {picture.width / scale, picture.height / scale};
}

TPhotoRectLogic::TPhotoRectLogic(std::uint8_t ratioW, std::uint8_t ratioH)
    : ratioW_(ratioW), ratioH_(ratioH) {}

TPhotoRect TPhotoRectLogic::GetRect() const {
    return {left_, top_, left_ + width_, top_ + height_};
}

TPhotoPoint TPhotoRectLogic::LeftMiddle() const {
    return {left_, top_ + height_ / 2};
}

TPhotoPoint TPhotoRectLogic::TopMiddle() const {
    return {left_ + width_ / 2, top_};
}

TPhotoPoint TPhotoRectLogic::RightMiddle() const {
    return {left_ + width_, top_ + height_ / 2};
}

TPhotoPoint TPhotoRectLogic::BottomMiddle() const {
    return {left_ + width_ / 2, top_ + height_};
}

TPhotoRect TPhotoRectLogic::HandleSquare(TPhotoPoint point) {
    constexpr int half = kHandleSize / 2;
    return {point.x - half, point.y - half, point.x + half, point.y + half};
}

// Multiplying before dividing keeps the fraction to the end: width 100 at 3:4 gives height 133.
// ratioW_ must not be zero here, nor ratioH_ in SetHeightKeepRatio. Neither setter looks at the
// borders or the minimum.
void TPhotoRectLogic::SetWidthKeepRatio(int width) {
    width_ = width;
    height_ = width * ratioH_ / ratioW_;
}

void TPhotoRectLogic::SetHeightKeepRatio(int height) {
    height_ = height;
    width_ = height * ratioW_ / ratioH_;
}

// Full width is tried first and full height taken when that is too tall: 1000 x 700 at 4:5 would
// need height 1250, so it becomes 560 x 700 with left 220 and top 0.
void TPhotoRectLogic::FitInto(TPhotoSize working) {
    working_ = working;
    drag_ = TPhotoDrag::None;
    left_ = 0;
    top_ = 0;
    SetWidthKeepRatio(working.width);
    if (height_ > working.height) {
        SetHeightKeepRatio(working.height);
    }
    left_ = (working.width - width_) / 2;
    top_ = (working.height - height_) / 2;
}

TPhotoDrag TPhotoRectLogic::HandleAt(TPhotoPoint point) const {
    if (HandleSquare(LeftMiddle()).Contains(point)) {
        return TPhotoDrag::LeftEdge;
    }
    if (HandleSquare(TopMiddle()).Contains(point)) {
        return TPhotoDrag::TopEdge;
    }
    if (HandleSquare(RightMiddle()).Contains(point)) {
        return TPhotoDrag::RightEdge;
    }
    if (HandleSquare(BottomMiddle()).Contains(point)) {
        return TPhotoDrag::BottomEdge;
    }
    return TPhotoDrag::None;
}

TPhotoDrag TPhotoRectLogic::Press(TPhotoPoint point) {
    // Handles go before the inside test because their squares reach into the rectangle; the other
    // way round those parts would start a move.
    drag_ = HandleAt(point);
    if (drag_ == TPhotoDrag::None && GetRect().Contains(point)) {
        drag_ = TPhotoDrag::Move;
    }
    if (drag_ != TPhotoDrag::None) {
        last_ = point;
    }
    return drag_;
}

bool TPhotoRectLogic::MoveTo(TPhotoPoint point) {
    // Points on the far borders still count, so an edge can be pulled right up to them. An ignored
    // point leaves last_ alone, and the next accepted one brings the whole step since then.
    if (drag_ == TPhotoDrag::None || point.x < 0 || point.y < 0 || point.x > working_.width ||
        point.y > working_.height) {
        return false;
    }
    const int dx = point.x - last_.x;
    const int dy = point.y - last_.y;
    switch (drag_) {
    case TPhotoDrag::LeftEdge:
        ResizeFrom(drag_, width_ - dx);
        break;
    case TPhotoDrag::TopEdge:
        ResizeFrom(drag_, height_ - dy);
        break;
    case TPhotoDrag::RightEdge:
        ResizeFrom(drag_, width_ + dx);
        break;
    case TPhotoDrag::BottomEdge:
        ResizeFrom(drag_, height_ + dy);
        break;
    case TPhotoDrag::Move:
        MoveBy(dx, dy);
        break;
    case TPhotoDrag::None:
        break;
    }
    last_ = point;
    return true;
}

// SetLeft, SetTop and the ratio setters accept positions beyond the borders, hence the clamping:
// left -20 with width 560 is cut from 0 to 540.
TPhotoRect TPhotoRectLogic::CutRect() const {
    const TPhotoRect rect = GetRect();
    return {std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, working_.width),
            std::min(rect.bottom, working_.height)};
}

// The other side follows from the proportion, so growth may stop at a border the edge does not
// face. In 1000 x 700 at 4:5, a 400 x 500 rectangle at (300, 100) pulled right stops at width 560,
// where its height is 700.
void TPhotoRectLogic::ResizeFrom(TPhotoDrag edge, int requested) {
    const int current = IsSideEdge(edge) ? width_ : height_;
    const int minimum = IsSideEdge(edge) ? kMinimumPhotoSize.width : kMinimumPhotoSize.height;
    int size = requested;
    if (size < current) {
        // A rectangle that started below the minimum (on a narrow working image) only grows.
        size = std::max(size, std::min(minimum, current));
    } else {
        // Growing stops at the border, where the largest rectangle that still fits is taken.
        while (size > current && !InsideWorking(ResizedFrom(edge, size))) {
            --size;
        }
    }
    // The candidate is complete before a field changes, since it is worked out from the old left_,
    // top_, width_ and height_.
    const TPhotoRect rect = ResizedFrom(edge, size);
    left_ = rect.left;
    top_ = rect.top;
    width_ = rect.Width();
    height_ = rect.Height();
}

// Halves are truncated here just as in the middle points, so the centre line stays exactly in
// place for odd sizes too.
TPhotoRect TPhotoRectLogic::ResizedFrom(TPhotoDrag edge, int mainSize) const {
    const int width = IsSideEdge(edge) ? mainSize : mainSize * ratioW_ / ratioH_;
    const int height = IsSideEdge(edge) ? mainSize * ratioH_ / ratioW_ : mainSize;
    int left = left_;
    int top = top_;
    switch (edge) {
    case TPhotoDrag::LeftEdge: // the right edge and the horizontal centre line stay
        left = RightMiddle().x - width;
        top = RightMiddle().y - height / 2;
        break;
    case TPhotoDrag::RightEdge: // the left edge and the horizontal centre line stay
        top = LeftMiddle().y - height / 2;
        break;
    case TPhotoDrag::TopEdge: // the bottom edge and the vertical centre line stay
        top = BottomMiddle().y - height;
        left = BottomMiddle().x - width / 2;
        break;
    case TPhotoDrag::BottomEdge: // the top edge and the vertical centre line stay
        left = TopMiddle().x - width / 2;
        break;
    case TPhotoDrag::Move:
    case TPhotoDrag::None:
        break;
    }
    return {left, top, left + width, top + height};
}

bool TPhotoRectLogic::InsideWorking(const TPhotoRect& rect) const {
    return rect.left >= 0 && rect.top >= 0 && rect.right <= working_.width &&
           rect.bottom <= working_.height;
}

// The axes are clamped separately, so a rectangle stopped at one border still slides along it.
void TPhotoRectLogic::MoveBy(int dx, int dy) {
    if (left_ + dx < 0) {
        left_ = 0;
    } else if (left_ + width_ + dx > working_.width) {
        left_ = working_.width - width_;
    } else {
        left_ += dx;
    }
    if (top_ + dy < 0) {
        top_ = 0;
    } else if (top_ + height_ + dy > working_.height) {
        top_ = working_.height - height_;
    } else {
        top_ += dy;
    }
}

} // namespace osmir::edit
