// Drawing a laid-out chart: terminal text in colour runs, and SVG whose
// text is escaped and whose curves stay inside their frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "chart/response_chart.h"
#include "chart/svg_chart.h"
#include "chart/text_chart.h"

namespace keldrix::cli {
namespace {

// Neighbouring cells of one role come out inside a single escape and reset pair, and Plain cells
// get none. Both cells after the axis bar are missing from the expected text, so blanks at the end
// of a line are dropped even when one carries a curve's role.
TEST(ChartText, RunsOfARoleShareOneColour) {
  const std::vector<TextLine> lines = {{{"*", Role::CurveA},
                                        {"*", Role::CurveA},
                                        {" ", Role::Plain},
                                        {"│", Role::Axis},
                                        {" ", Role::CurveB},
                                        {" ", Role::Plain}},
                                       {{"1", Role::Plain}, {"┊", Role::Marker}}};
  EXPECT_EQ(RenderText(lines, ColourDepth::Monochrome), "** │\n1┊\n");
  EXPECT_EQ(RenderText(lines, ColourDepth::Eight),
            "\x1b[1;33m**\x1b[0m │\n1\x1b[35m┊\x1b[0m\n");  // the axis in the terminal's colour
  EXPECT_EQ(RenderText(lines, ColourDepth::Sixteen),
            "\x1b[38;5;214m**\x1b[0m \x1b[38;5;245m│\x1b[0m\n1\x1b[38;5;170m┊\x1b[0m\n");
}

TEST(ChartSvg, TextIsEscaped) {
  EXPECT_EQ(XmlEscaped("R<1 & \"L\" > 'C'"), "R&lt;1 &amp; &quot;L&quot; &gt; &apos;C&apos;");
  // The literal is split because a hex escape takes every hex digit after it, so "\x01b" would
  // read as one character. The tab stays, as XML allows it.
  EXPECT_EQ(XmlEscaped(std::string("a\x01"
                                   "b\tc")),
            "ab\tc");  // no control characters in XML
}

// The numbers of an attribute list such as points="1.0,2.0 3.0,4.0".
std::vector<std::pair<double, double>> PointsOf(const std::string& list) {
  std::vector<std::pair<double, double>> points;
  const char* at = list.c_str();
  char* end = nullptr;
  // In "1.0,2.0 3.0,4.0" the first strtod stops at the comma and the second at the space, and end
  // + 1 steps over each. After 4.0, end is at the terminator and at stays there, ending the loop.
  // Every x must have a comma and a y after it.
  while (*at) {
    const double x = std::strtod(at, &end);
    const double y = std::strtod(end + 1, &end);
    points.emplace_back(x, y);
    at = *end ? end + 1 : end;
  }
  return points;
}

TEST(ChartSvg, ABodePlotIsAStandaloneDocumentWithItsCurvesInTheirFrames) {
  ChartRequest request;
  request.kind = analysis::Kind::SeriesRLC;
  request.parts = {100, 10e-3, 1e-6, 1, 0};
  request.from = 10;
  request.to = 100e3;
  request.bode = analysis::QuantityId::CapacitorVoltage;
  // Starts true so that the check below shows ChartSvg cleared it.
  bool faulted = true;
  const std::string svg = ChartSvg(request, faulted);
  EXPECT_FALSE(faulted);
  EXPECT_EQ(
      svg.rfind(
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"",
          0),
      0u);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  for (const char* text :
       {">f0<", ">f1<", ">f2<", ">-180°<", ">1kHz<", ">VC/V gain (dB)<", "frequency (Hz)"}) {
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  }
  // The frames: two panels; each curve's points within the one it belongs to.
  std::vector<std::pair<double, double>> frames;  // top and bottom
  // Frames are recognised by their left edge at 78.0; the offsets 3 and 8 skip past y=" and
  // height=" to the digits, and atof stops at the closing quote.
  for (std::size_t at = svg.find("<rect x=\"78.0\""); at != std::string::npos;
       at = svg.find("<rect x=\"78.0\"", at + 1)) {
    const double top = std::atof(svg.c_str() + svg.find("y=\"", at) + 3);
    const double height = std::atof(svg.c_str() + svg.find("height=\"", at) + 8);
    frames.emplace_back(top, top + height);
  }
  ASSERT_EQ(frames.size(), 2u);
  int curves = 0;
  for (std::size_t at = svg.find("<polyline"); at != std::string::npos;
       at = svg.find("<polyline", at + 1)) {
    const std::size_t start = svg.find("points=\"", at) + 8;
    const auto points = PointsOf(svg.substr(start, svg.find('"', start) - start));
    // Pairs curves with frames by document order: the first polyline with the first frame, the
    // second with the second.
    const auto& frame = frames[static_cast<std::size_t>(curves++)];
    EXPECT_GT(points.size(), 300u);
    for (const auto& [x, y] : points) {
      EXPECT_GE(x, 78);
      EXPECT_LE(x, kSvgWidth - 36);
      // SVG's y grows downwards, so the frame's top is the smaller bound.
      EXPECT_GE(y, frame.first);
      EXPECT_LE(y, frame.second);
    }
  }
  EXPECT_EQ(curves, 2);
}

}  // namespace
}  // namespace keldrix::cli
