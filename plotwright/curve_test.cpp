/*
 * Draws short tables of points as script text and compares it letter by letter, then checks which
 * states a walk of the curve may begin in. curve() builds the table, the plan and the sink for one
 * list of heights. state_of() makes states by hand, which are put to walk_can_stand and then to
 * the constructor of CurveWalk, which checks the same rule.
 */
#include "curve.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chunk_walk.hpp"
#include "point_source.hpp"
#include "script_writer.hpp"
#include "test_streams.hpp"

namespace {

// The curve over the window x 0..4, y 0..5 with scale 10 and 20; y > 5 is out.
std::string curve(const std::vector<double>& ys) {
  // The plan holds a pointer to this source, so it has to outlive the drawing below.
  plotwright::PointSource source;
  for (std::size_t i = 0; i < ys.size(); ++i) {
    plotwright::append(source.held, static_cast<double>(i), ys[i]);
  }
  return test_streams::output_of([&](common::Output& out) {
    plotwright::ScriptSink script(out, false, false);
    // CurveWalk calls the sink for pieces, vertices and the curve's end but not for its beginning,
    // so that call is made here, before the first piece.
    script.curve_begin(0);
    plotwright::draw_curve({&source, {{0, 4}, {0, 5}}, {10, 20}}, script);
  });
}

// What follows the last piece decides the ending. In {0, 9} one outside point follows and the line
// just ends; in {0, 1, 9, 9} two follow, so a new pline is begun and closed by the _break word.
// Outside points between pieces, as in {0, 9, 9, 1}, leave no such trace, since the next piece
// sets the count back to 0.
TEST(WriteCurve, FollowsTheStatesOfThePolyline) {
  const struct {
    // The index is the x, so the second height is drawn at 10. The window's border counts as
    // inside: 5 is drawn at 100, while 5.1 is dropped.
    std::vector<double> ys;
    const char* text;
  } cases[] = {
      {{0, 1}, "pline 0.000000,0.000000 10.000000,20.000000 \n"},
      {{0, 9}, "pline 0.000000,0.000000 \n"},
      {{9, 1}, "pline 10.000000,20.000000 \n"},
      {{9, 9}, "pline_break(THIS_IS_NOT_ERROR)\n"},
      {{0, 9, 9, 1}, "pline 0.000000,0.000000 \npline 30.000000,20.000000 \n"},
      {{0, 1, 9, 9},
       "pline 0.000000,0.000000 10.000000,20.000000 \npline_break(THIS_IS_NOT_ERROR)\n"},
      {{5, 0, 5}, "pline 0.000000,100.000000 10.000000,0.000000 20.000000,100.000000 \n"},
      {{-0.1, 5.1}, "pline_break(THIS_IS_NOT_ERROR)\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(curve(c.ys), c.text);
}

TEST(WriteCurve, TreatsNonFinitePointsAsOutside) {
  // The NaN still takes up x = 1, so the curve breaks there and goes on at 20.
  EXPECT_EQ(curve({0, NAN, 1}), "pline 0.000000,0.000000 \npline 20.000000,20.000000 \n");
  EXPECT_EQ(curve({0, INFINITY}), "pline 0.000000,0.000000 \n");
  EXPECT_EQ(curve({-INFINITY, 1}), "pline 10.000000,20.000000 \n");
}

// The first vertex keeps its default, which walk_can_stand does not look at.
plotwright::CurveState state_of(bool piece_before, bool in_piece, int piece_vertices,
                                int points_after) {
  plotwright::CurveState state;
  state.piece_before = piece_before;
  state.in_piece = in_piece;
  state.piece_vertices = piece_vertices;
  state.points_after = points_after;
  return state;
}

// A walk begun in a state that no walk can stand in stops the program; each
// of these states breaks one rule of walk_can_stand.
TEST(WriteCurve, AWalkBegunInAStateNoWalkCanStandInStops) {
  EXPECT_TRUE(plotwright::walk_can_stand(state_of(true, true, 2, 0)));
  EXPECT_TRUE(plotwright::walk_can_stand(state_of(false, false, 0, 0)));
  EXPECT_TRUE(plotwright::walk_can_stand(state_of(true, false, 0, 2)));
  const plotwright::CurveState bad[] = {
      state_of(false, true, 1, 0),  // open, none begun
      state_of(true, true, 0, 0),   // open, no vertex
      state_of(true, true, 3, 0),   // vertices counted past 2
      state_of(true, false, 1, 0),  // a vertex, no piece open
      state_of(true, true, 1, 1),   // open, a point after it
      state_of(true, false, 0, 3),  // points after counted past 2
      state_of(false, false, 0, -1),
  };
  for (const plotwright::CurveState& state : bad) EXPECT_FALSE(plotwright::walk_can_stand(state));
  // The rule itself was tested above in every build; the stop needs the check compiled in.
  if (!common::checks_on) GTEST_SKIP() << "built without PLOTWRIGHT_CHECKS";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The source can stay empty because the walk stops in its constructor, before a point is read.
  plotwright::PointSource source;
  for (const plotwright::CurveState& state : bad) {
    EXPECT_DEATH(
        {
          common::Output out;
          plotwright::ScriptSink sink(out, false, false);
          plotwright::CurveWalk<plotwright::ScriptSink> walk(
              {&source, {{0, 4}, {0, 5}}, {10, 20}}, sink, state);
        },
        "check failed at .*curve\\.hpp:[0-9]+: walk_can_stand\\(state\\)");
  }
}

}  // namespace
