#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "scenes/driving_kit.h"
#include "scenes/truck_data.h"

namespace hy {
namespace {

// One printed line of `haulyard trucks table`, read back.
struct Line {
  int truck = 0;
  int price = 0;
  std::string track;  // "stock", "Engine", "Speed", "Brake" or "all"
  int level = 0;
  float top = 0, zeroTo20 = 0, braking = 0;
};

// The table is driven once, in the physics, for every test below: what the command prints is
// what the rules are checked on.
class TrucksTable : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::ostringstream out, err;
    code_ = RunProgram({"trucks", "table"}, out, err);
    printed_ = out.str();
    static const std::regex row(
        R"(^(\d+)\s+.+?\s+(\d+)\s+(stock|Engine|Speed|Brake|all)\s*(\d*)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)$)");
    std::istringstream in(printed_);
    std::string text;
    while (std::getline(in, text)) {
      std::smatch m;
      if (!std::regex_match(text, m, row)) continue;
      Line l;
      l.truck = std::stoi(m[1]);
      l.price = std::stoi(m[2]);
      l.track = m[3];
      l.level = m[4].length() ? std::stoi(m[4]) : 0;
      l.top = std::stof(m[5]);
      l.zeroTo20 = std::stof(m[6]);
      l.braking = std::stof(m[7]);
      lines_.push_back(l);
    }
  }
  static const Line& Find(int truck, const std::string& track, int level) {
    for (const Line& l : lines_)
      if (l.truck == truck && (l.track == track || (level == 0 && l.track == "stock")) &&
          l.level == level)
        return l;
    static Line none;
    ADD_FAILURE() << "no line for truck " << truck << " " << track << " " << level << "\n"
                  << printed_;
    return none;
  }
  static int Trucks() {
    int most = -1;
    for (const Line& l : lines_)
      most = std::max(most, l.truck);
    return most + 1;
  }
  static inline int code_ = -1;
  static inline std::string printed_;
  static inline std::vector<Line> lines_;
};

// How much better `a` is than `b` in each figure, as a share of `b`: positive is better.
struct Gains {
  float top, zeroTo20, braking;
};
Gains Compare(const Line& a, const Line& b) {
  return {(a.top - b.top) / b.top, (b.zeroTo20 - a.zeroTo20) / b.zeroTo20,
          (b.braking - a.braking) / b.braking};
}

TEST_F(TrucksTable, PrintsEveryTruckStockEachUpgradeStepAndAllUpgrades) {
  ASSERT_EQ(code_, 0) << printed_;
  ASSERT_GE(Trucks(), 2) << printed_;
  for (int t = 0; t < Trucks(); ++t) {
    for (const char* track : {"Engine", "Speed", "Brake"})
      for (int level = 0; level <= 10; ++level)
        Find(t, track, level);
    Find(t, "all", 10);
  }
}

// Paying more buys a better truck: better than every cheaper truck in at least two of the
// three figures (by 1 % or more) and worse in none by more than 10 %.
TEST_F(TrucksTable, EachDearerTruckBeatsEveryCheaperOne) {
  for (int dear = 0; dear < Trucks(); ++dear)
    for (int cheap = 0; cheap < Trucks(); ++cheap) {
      const Line& d = Find(dear, "stock", 0);
      const Line& c = Find(cheap, "stock", 0);
      if (d.price <= c.price) continue;
      Gains g = Compare(d, c);
      int better = (g.top >= 0.01f) + (g.zeroTo20 >= 0.01f) + (g.braking >= 0.01f);
      SCOPED_TRACE("truck " + std::to_string(dear) + " against truck " + std::to_string(cheap));
      EXPECT_GE(better, 2) << printed_;
      EXPECT_GT(g.top, -0.1f);
      EXPECT_GT(g.zeroTo20, -0.1f);
      EXPECT_GT(g.braking, -0.1f);
    }
}

// Every step of every track, bought alone on a stock truck, improves the figure it sells:
// Engine the time to 20 mph, Speed the top speed, Brake the braking distance.
TEST_F(TrucksTable, EachUpgradeStepImprovesItsOwnFigure) {
  for (int t = 0; t < Trucks(); ++t)
    for (int level = 1; level <= 10; ++level) {
      SCOPED_TRACE("truck " + std::to_string(t) + " level " + std::to_string(level));
      EXPECT_GE(Compare(Find(t, "Engine", level), Find(t, "Engine", level - 1)).zeroTo20, 0.01f);
      EXPECT_GE(Find(t, "Speed", level).top - Find(t, "Speed", level - 1).top, 0.5f);
      EXPECT_GE(Compare(Find(t, "Brake", level), Find(t, "Brake", level - 1)).braking, 0.01f);
    }
}

// The garage's truck information quotes top speeds from the truck data; they must be what the
// truck really reaches, stock and with every speed upgrade, to the whole mph shown.
TEST_F(TrucksTable, TheGaragesTopSpeedsAreTheMeasuredOnes) {
  const auto& trucks = ShippedTrucks();
  ASSERT_EQ(Trucks(), static_cast<int>(trucks.size())) << printed_;
  for (int t = 0; t < Trucks(); ++t) {
    const TruckSpec& spec = trucks[static_cast<size_t>(t)];
    const int top = static_cast<int>(spec.maxSpeed.size()) - 1;
    EXPECT_NEAR(StockTopSpeed(spec), Find(t, "stock", 0).top, 0.5f) << spec.name;
    EXPECT_NEAR(UpgradedTopSpeed(spec), Find(t, "Speed", top).top, 0.5f) << spec.name;
  }
}

}  // namespace
}  // namespace hy
