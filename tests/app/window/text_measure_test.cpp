#include <gtest/gtest.h>

#include <string>

#include "platform/ui/text_metrics.h"
#include "window_fixture.h"

namespace hy {
namespace {

// The layout check measures texts without a window; here its measure meets the window's own
// fonts, over the game's kinds of text (capitals, prices, Turkish letters, arrows) at the sizes
// canvas scaling gives, between and on the baked sizes.
TEST(Interface, TheLayoutChecksTextMeasureMatchesTheWindowsFonts) {
  test::WindowedGame w;
  ASSERT_TRUE(w.opened) << w.error;
  TextMetrics metrics;
  std::string error;
  ASSERT_TRUE(metrics.Load(error)) << error;
  const char* texts[] = {"EXHAUST",
                         "BRAKES +1",
                         "1,400 $",
                         "Top speed 50 mph",
                         "İSTATİSTİK ğüşöçı",
                         "← → ▲ ▼ • … ₺ €",
                         "Park in bay P1 and hold it 4 s"};
  const float sizes[] = {9.7f, 12.6f, 14, 20.3f, 29.5f, 31.6f, 44.9f, 100, 130};
  for (const char* text : texts)
    for (float pixels : sizes)
      for (bool bold : {false, true}) {
        float window = w.front.TextWidth(text, pixels, bold);
        float measured = metrics.Measure(text, pixels, bold, 1e6f).width;
        ASSERT_GT(window, 0) << text;
        EXPECT_NEAR(measured, window, 0.01f + window * 1e-4f)
            << text << " at " << pixels << " px" << (bold ? " bold" : "");
      }
}

}  // namespace
}  // namespace hy
