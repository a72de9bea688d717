// Random play over simulated days (year_sim.h). CI plays a week; the campaign sets
// WH_YEAR_DAYS=365 (and WH_YEAR_SEED, WH_YEAR_TRACE, WH_YEAR_ASSETS) in the sanitizer build,
// see docs/reliability.md.
#include <cstdlib>
#include <iostream>

#include <gtest/gtest.h>

#include "year/year_sim.h"

namespace {

double envNumber(const char* name, double fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atof(v) : fallback;
}

TEST(SimulatedYear, RandomPlayKeepsTheHousesPromisesEveryStep) {
  year::Options o;
  o.days = envNumber("WH_YEAR_DAYS", 7);
  o.seed = static_cast<uint64_t>(envNumber("WH_YEAR_SEED", 1));
  if (const char* t = std::getenv("WH_YEAR_TRACE")) o.tracePath = t;
  if (const char* a = std::getenv("WH_YEAR_ASSETS")) o.assetDir = a;
  year::Figures f = year::Year(o).run();
  std::cout << "[ year     ] seed " << o.seed << ": " << f.summary() << "\n"
            << "[ year     ] reached: " << f.reached << "\n"
            << "[ year     ] memory: " << f.memory() << "\n"
            << "[ year     ] menu trips:" << f.screens() << "\n"
            << "[ year     ] tapped:" << f.tapped() << "\n";
  for (const std::string& fault : f.faults) ADD_FAILURE() << fault;
  EXPECT_GE(f.simulatedDays, o.days);
  // The week must have reached what it is meant to exercise.
  EXPECT_GT(f.taps, 100 * o.days);
  EXPECT_GT(f.trips.size(), 3u) << "menu trips reached too few screens";
}

}  // namespace
