// The photo crop rectangle: which pictures are taken whole, cropped or refused, the working image
// and the centred rectangle on it, the handles a press grabs, and edge drags and moves that keep
// the proportion, the minimum size and the working image's borders.
#include "edit/photorectlogic.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <vector>

namespace osmir::edit {

// GoogleTest finds PrintTo by argument-dependent lookup, which does not look into an unnamed
// namespace, so both overloads stand before the one below opens. Without them a failed comparison
// would not print readable coordinates.
void PrintTo(const TPhotoRect& rect, std::ostream* out) {
    *out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom
         << ")";
}

// The tests also call this through testing::PrintToString to name the table row in their traces.
void PrintTo(const TPhotoSize& size, std::ostream* out) {
    *out << size.width << " x " << size.height;
}

namespace {

// FitInto must run before any press or drag, because it supplies the borders and the starting
// rectangle. On 300 x 300 the full height allows a width of 300 * 4 / 5 = 240, which leaves (300 -
// 240) / 2 = 30 on either side.
TPhotoRectLogic PortraitOn(TPhotoSize working) {
    TPhotoRectLogic logic(4, 5);
    logic.FitInto(working);
    return logic;
}

TEST(JudgePicture, RefusesSmallPicturesAndTakesPortraitsWhole) {
    const struct {
        TPhotoSize picture;
        TPictureIntake intake{};
    } cases[] = {
        {{300, 375}, TPictureIntake::TakenWhole}, // 1.25
        {{80, 100}, TPictureIntake::TakenWhole},  // the smallest picture taken
        {{100, 120}, TPictureIntake::TakenWhole}, // exactly 1.2
        {{100, 130}, TPictureIntake::TakenWhole}, // exactly 1.3
        {{100, 119}, TPictureIntake::Cropped},    {{100, 131}, TPictureIntake::Cropped},
        {{300, 300}, TPictureIntake::Cropped},    {{2400, 1200}, TPictureIntake::Cropped},
        {{79, 120}, TPictureIntake::Refused}, // too narrow, although of portrait proportion
        {{80, 99}, TPictureIntake::Refused},  // too low
        {{0, 0}, TPictureIntake::Refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.picture));
        EXPECT_EQ(JudgePicture(c.picture), c.intake);
    }
}

// The factor is the smallest whole number that brings both sides within the limits, and the
// divided sides are rounded down. For 80 x 2000 the height needs 3, since 2000 / 2 is still above
// 700, and the result is 80 / 3 = 26 by 2000 / 3 = 666. One pixel too many, as in 1001 x 700,
// already halves the picture.
TEST(WorkingSize, ShrinksByAWholeFactorIntoThousandBySevenHundred) {
    const struct {
        TPhotoSize picture;
        int scale = 0;
        TPhotoSize working;
    } cases[] = {
        {{2400, 1200}, 3, {800, 400}}, {{300, 300}, 1, {300, 300}},  {{1000, 700}, 1, {1000, 700}},
        {{1001, 700}, 2, {500, 350}},  {{1000, 701}, 2, {500, 350}}, {{80, 2000}, 3, {26, 666}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.picture));
        EXPECT_EQ(WorkingScale(c.picture), c.scale);
        EXPECT_EQ(WorkingSize(c.picture), c.working);
    }
}

// Whichever side runs out first fixes the size. On 800 x 400 the height gives 400 * 4 / 5 = 320
// and a left edge of (800 - 320) / 2 = 240; on 200 x 600 the width gives 200 * 5 / 4 = 250 and a
// top edge of (600 - 250) / 2 = 175.
TEST(TPhotoRectLogic, StartsAsTheLargestPortraitCentredOnTheWorkingImage) {
    const struct {
        TPhotoSize working;
        TPhotoRect rect;
    } cases[] = {
        {{300, 300}, {30, 0, 270, 300}},
        {{800, 400}, {240, 0, 560, 400}},
        {{1000, 700}, {220, 0, 780, 700}},
        {{200, 600}, {0, 175, 200, 425}}, // a tall image: the full width, centred vertically
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.working));
        const TPhotoRectLogic logic = PortraitOn(c.working);
        EXPECT_EQ(logic.GetRect(), c.rect);
        EXPECT_EQ(logic.CutRect(), c.rect);
    }
}

// No working image is set here, so the setters are tested without borders. Left and top stay fixed
// while the right and bottom edges follow from the new size.
TEST(TPhotoRectLogic, KeepsTheProportionWhenOneSideIsSet) {
    TPhotoRectLogic logic(4, 5);
    logic.SetLeft(10);
    logic.SetTop(20);
    logic.SetWidthKeepRatio(81);
    EXPECT_EQ(logic.GetRect(), (TPhotoRect{10, 20, 91, 121})); // 81 * 5 div 4
    // Setting the height to the 101 it already has still narrows the rectangle from 81 to 80,
    // because each derived side is rounded down. Deriving one side from the other and back
    // therefore need not return the starting size.
    logic.SetHeightKeepRatio(101);
    EXPECT_EQ(logic.GetRect(), (TPhotoRect{10, 20, 90, 121})); // 101 * 4 div 5
    // The middles use halves rounded down as well: 20 + 101 / 2 = 70.
    EXPECT_EQ(logic.LeftMiddle(), (TPhotoPoint{10, 70}));
    EXPECT_EQ(logic.TopMiddle(), (TPhotoPoint{50, 20}));
    EXPECT_EQ(logic.RightMiddle(), (TPhotoPoint{90, 70}));
    EXPECT_EQ(logic.BottomMiddle(), (TPhotoPoint{50, 121}));
}

// A handle reaches from 6 before its centre to 5 after it, so for the centre x = 30 a press at 24
// still hits and one at 36 does not. A miss inside the rectangle becomes a move, a miss outside it
// nothing. The handle is tested before the rectangle and the image border, which is why (150, -6)
// grabs the top edge.
TEST(TPhotoRectLogic, APressGrabsTheHandleUnderItElseTheRectangle) {
    // The rectangle (30, 0, 270, 300): handles at (30, 150), (150, 0), (270, 150), (150, 300).
    const struct {
        TPhotoPoint press;
        TPhotoDrag drag{};
    } cases[] = {
        {{30, 150}, TPhotoDrag::LeftEdge},    {{24, 144}, TPhotoDrag::LeftEdge},
        {{35, 155}, TPhotoDrag::LeftEdge},    {{36, 150}, TPhotoDrag::Move},
        {{150, 0}, TPhotoDrag::TopEdge},      {{150, -6}, TPhotoDrag::TopEdge},
        {{270, 150}, TPhotoDrag::RightEdge},  {{275, 150}, TPhotoDrag::RightEdge},
        {{150, 300}, TPhotoDrag::BottomEdge}, {{150, 150}, TPhotoDrag::Move},
        {{10, 10}, TPhotoDrag::None},         {{276, 150}, TPhotoDrag::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.press.x << ", " << c.press.y);
        // A new object for each row, so that no drag state from the row before can satisfy the
        // check of Drag().
        TPhotoRectLogic logic = PortraitOn({300, 300});
        EXPECT_EQ(logic.Press(c.press), c.drag);
        EXPECT_EQ(logic.Drag(), c.drag);
    }
}

// The rectangle fills the 8 x 10 image, with handles at (0, 5), (4, 0), (8, 5) and (4, 10). The
// point (2, 2) lies in the left and the top square and goes to the left; (7, 7) lies in the right
// and the bottom square and goes to the right. Changing the order of the tests changes these
// results.
TEST(TPhotoRectLogic, OverlappingHandlesAreTestedLeftTopRightBottom) {
    TPhotoRectLogic logic = PortraitOn({8, 10}); // every handle square overlaps the others
    EXPECT_EQ(logic.HandleAt({2, 2}), TPhotoDrag::LeftEdge);
    EXPECT_EQ(logic.HandleAt({7, 2}), TPhotoDrag::TopEdge);
    EXPECT_EQ(logic.HandleAt({7, 7}), TPhotoDrag::RightEdge);
    EXPECT_EQ(logic.HandleAt({2, 12}), TPhotoDrag::BottomEdge);
}

struct DragCase {
    const char* what;
    TPhotoSize working;
    // No inner list may be empty, since its first point is read as the press.
    std::vector<std::vector<TPhotoPoint>> drags; // each: the press, then the moves
    TPhotoRect rect;
};

TEST(TPhotoRectLogic, DragsResizeAndMoveWithinTheirLimits) {
    // An edge drag keeps the opposite edge and the centre line across it. Moving the left edge
    // from 30 to 70 leaves a width of 200, hence a height of 250 around y = 150, from 25 to 275.
    // Growth stops at whichever border is met first: on 800 x 400 a left edge at 100 would need a
    // width of 380 and a height of 475, so the height stops at 400, the width at 320 and the left
    // edge at 480 - 320 = 160.
    const DragCase cases[] = {
        {"the left edge to the right: the right edge and the centre line stay",
         {300, 300},
         {{{30, 150}, {50, 150}, {70, 150}}},
         {70, 25, 270, 275}},
        {"the left edge far to the right stops at the smallest rectangle",
         {300, 300},
         {{{30, 150}, {250, 150}}},
         {190, 100, 270, 200}},
        {"the left edge past the smallest rectangle in small steps stops there too",
         {300, 300},
         {{{30, 150}, {100, 150}, {150, 150}, {185, 150}, {195, 150}, {210, 150}}},
         {190, 100, 270, 200}},
        {"the top edge down to the smallest rectangle",
         {300, 300},
         {{{150, 0}, {150, 290}}},
         {110, 200, 190, 300}},
        {"the right edge left to the smallest rectangle",
         {300, 300},
         {{{270, 150}, {40, 150}}},
         {30, 100, 110, 200}},
        {"the bottom edge up to the smallest rectangle",
         {300, 300},
         {{{150, 300}, {150, 5}}},
         {110, 0, 190, 100}},
        {"the bottom edge grown beyond the image stops at its border",
         {300, 300},
         {{{150, 300}, {150, 250}}, {{150, 245}, {150, 300}}},
         {30, 0, 270, 300}},
        {"the left edge grown past the image height stops where the rectangle still fits",
         {800, 400},
         {{{560, 200}, {480, 200}}, {{240, 200}, {100, 200}}},
         {160, 0, 480, 400}},
        {"moving against the right border stops at it",
         {300, 300},
         {{{150, 150}, {200, 150}, {260, 150}}},
         {60, 0, 300, 300}},
        {"moving against the left border stops at it",
         {300, 300},
         {{{150, 150}, {100, 150}}},
         {0, 0, 240, 300}},
        {"moving a small rectangle against the bottom border stops at it",
         {300, 300},
         {{{270, 150}, {110, 150}}, {{100, 150}, {100, 290}}},
         {30, 200, 110, 300}},
        {"a point outside the image is ignored and the last position kept",
         {300, 300},
         {{{150, 150}, {-1, 150}, {160, 150}}},
         {40, 0, 280, 300}},
        {"the image's right border itself is inside",
         {300, 300},
         {{{150, 150}, {300, 150}}},
         {60, 0, 300, 300}},
        {"a press outside the rectangle drags nothing",
         {300, 300},
         {{{10, 10}, {100, 100}}},
         {30, 0, 270, 300}},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.what);
        TPhotoRectLogic logic = PortraitOn(c.working);
        // The drags of one row build on each other: a second press has to hit the rectangle where
        // the first drag left it.
        for (const std::vector<TPhotoPoint>& drag : c.drags) {
            logic.Press(drag.front());
            for (std::size_t i = 1; i < drag.size(); ++i) {
                logic.MoveTo(drag[i]);
            }
            // Ends the drag, so the next press starts from its own point.
            logic.Release();
        }
        EXPECT_EQ(logic.GetRect(), c.rect);
        EXPECT_EQ(logic.CutRect(), c.rect);
    }
}

// The return value of MoveTo tells whether a drag was in progress to apply the point to. The last
// check shows that the rectangle kept the first shift, from 30 to 20, and took nothing from the
// second move.
TEST(TPhotoRectLogic, AMoveAfterTheReleaseDoesNothing) {
    TPhotoRectLogic logic = PortraitOn({300, 300});
    logic.Press({150, 150});
    EXPECT_TRUE(logic.MoveTo({140, 150}));
    logic.Release();
    EXPECT_FALSE(logic.MoveTo({100, 150}));
    EXPECT_EQ(logic.GetRect(), (TPhotoRect{20, 0, 260, 300}));
}

// On a working image narrower than the smallest rectangle, the rectangle starts at the image's
// width: it cannot shrink, and grows no further than the image.
TEST(TPhotoRectLogic, ARectangleBelowTheMinimumOnlyGrowsWithinTheImage) {
    // The working image is 26 x 666, so the start is 26 wide and 26 * 5 / 4 = 32 high, with its
    // top at (666 - 32) / 2 = 317.
    TPhotoRectLogic logic = PortraitOn(WorkingSize({80, 2000}));
    const TPhotoRect start = logic.GetRect();
    EXPECT_EQ(start, (TPhotoRect{0, 317, 26, 349}));
    logic.Press(logic.RightMiddle());
    logic.MoveTo({10, logic.RightMiddle().y});
    EXPECT_EQ(logic.GetRect(), start);
    logic.Release();
    logic.Press(logic.BottomMiddle());
    // The pointer asks for far more height than the width allows. A height of 34 would need a
    // width of 34 * 4 / 5 = 27, one more than the image has, so growth ends at 33.
    logic.MoveTo({logic.BottomMiddle().x, 400});
    EXPECT_EQ(logic.GetRect(), (TPhotoRect{0, 317, 26, 350})); // 33 * 4 div 5 is still 26
}

// Many drags of every kind in a random order: after each step the rectangle keeps 4 : 5 up to
// the rounding of one side, lies inside the image and is at least the smallest rectangle.
TEST(TPhotoRectLogic, EveryDragKeepsTheProportionTheSizeAndTheBorders) {
    const TPhotoSize working{800, 400};
    TPhotoRectLogic logic = PortraitOn(working);
    std::mt19937 random(20261221); // a fixed seed: the run replays
    std::uniform_int_distribution<int> step(-60, 60);
    std::uniform_int_distribution<int> grab(0, 4);
    for (int drag = 0; drag < 400; ++drag) {
        // Read again for every drag, because the handles travel with the rectangle. The fifth
        // point lies 7 to the right of the left handle's centre, just past its reach, and so
        // starts a move; grab's range must match the number of entries.
        const TPhotoPoint handles[] = {logic.LeftMiddle(),
                                       logic.TopMiddle(),
                                       logic.RightMiddle(),
                                       logic.BottomMiddle(),
                                       {logic.LeftMiddle().x + 7, logic.LeftMiddle().y}};
        TPhotoPoint point = handles[grab(random)];
        logic.Press(point);
        for (int move = 0; move < 5; ++move) {
            // Steps add up and may carry the point outside the image, which exercises the ignored
            // positions too. The braces fix the order of the two draws, x before y.
            point = {point.x + step(random), point.y + step(random)};
            logic.MoveTo(point);
            const TPhotoRect rect = logic.GetRect();
            SCOPED_TRACE(testing::Message() << "drag " << drag << ", move " << move);
            // Either side may be the derived one, so one matching formula is enough. A size of 80
            // x 101 fails the first, as 80 * 5 / 4 = 100, but meets the second, as 101 * 4 / 5 =
            // 80.
            ASSERT_TRUE(rect.Height() == rect.Width() * 5 / 4 ||
                        rect.Width() == rect.Height() * 4 / 5)
                << testing::PrintToString(rect);
            ASSERT_GE(rect.Width(), kMinimumPhotoSize.width);
            ASSERT_GE(rect.Height(), kMinimumPhotoSize.height);
            ASSERT_GE(rect.left, 0);
            ASSERT_GE(rect.top, 0);
            ASSERT_LE(rect.right, working.width);
            ASSERT_LE(rect.bottom, working.height);
        }
        logic.Release();
    }
}

} // namespace
} // namespace osmir::edit
