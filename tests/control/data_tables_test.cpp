#include "control/data_tables.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

namespace zv {
namespace {

namespace fs = std::filesystem;

TEST(Real48, DecodesTheFormatByHand) {
  EXPECT_EQ(decodeReal48({0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), 0.0);  // e = 0 is zero
  EXPECT_EQ(decodeReal48({129, 0, 0, 0, 0, 0}), 1.0);
  EXPECT_EQ(decodeReal48({129, 0, 0, 0, 0, 0x80}), -1.0);
  EXPECT_EQ(decodeReal48({130, 0, 0, 0, 0, 0x40}), 3.0);  // 1.5 * 2
  EXPECT_EQ(decodeReal48({128, 0, 0, 0, 0, 0}), 0.5);
  EXPECT_EQ(decodeReal48({1, 0, 0, 0, 0, 0}), std::ldexp(1.0, -128));
  EXPECT_EQ(decodeReal48({255, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}),
            std::ldexp(2.0 - std::ldexp(1.0, -39), 126));
}

TEST(Real48, EncodesAndDecodesBothWays) {
  for (double v : {1.0, -1.0, 0.1, 3.14159265358979, -2.5e-30, 1.7e38, 2.95e-39, 123456.789,
                   1.0 + std::ldexp(1.0, -39)}) {
    const double back = decodeReal48(encodeReal48(v));
    EXPECT_LE(std::fabs(back - v), std::fabs(v) * std::ldexp(1.0, -40)) << v;
    EXPECT_EQ(encodeReal48(back), encodeReal48(v));
  }
  EXPECT_EQ(encodeReal48(0.0), (Real48{}));
  EXPECT_EQ(encodeReal48(1e-40), (Real48{}));  // below the smallest magnitude
  // Rounding to the 39-bit fraction: half an ulp above 1 rounds to even (1).
  EXPECT_EQ(decodeReal48(encodeReal48(1.0 + std::ldexp(1.0, -40))), 1.0);
  EXPECT_EQ(decodeReal48(encodeReal48(1.0 + 3 * std::ldexp(1.0, -40))), 1.0 + std::ldexp(1.0, -38));
  // Too large saturates at the largest magnitude rather than wrapping.
  EXPECT_EQ(decodeReal48(encodeReal48(1e39)), decodeReal48({255, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}));
}

TEST(BandwidthFactor, TendsToOneForShortLinesAndGrowsNearAQuarterWave) {
  EXPECT_NEAR(bandwidthFactor(100), 1.0, 1e-4);
  EXPECT_GT(bandwidthFactor(0.1), 7.0);
  for (double v : modelTableQ()) EXPECT_GT(v, 1.0);
  for (double v : modelTableH()) EXPECT_GT(v, 1.0);
  // Zc / X = 1: theta = 45 degrees, F = (1 + (pi/4) * 2) / 2.
  EXPECT_NEAR(bandwidthFactor(1.0), (1 + 3.14159265358979 / 2) / 2, 1e-12);
}

class DataFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("zv-tables-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  void writeBytes(const char* name, std::size_t n) {
    std::ofstream out(dir / name, std::ios::binary);
    for (std::size_t i = 0; i < n; ++i) out.put(static_cast<char>(i % 6 == 0 ? 129 : 0));
  }
  fs::path dir;
};

TEST_F(DataFiles, ExactSizesAndLongerFilesLoad) {
  writeBytes(kTableQFile, 90);
  writeBytes(kTableHFile, 174 + 60);
  std::array<double, 15> q{};
  std::array<double, 29> h{};
  readDataTables({dir.string()}, q, h);
  for (double v : q) EXPECT_EQ(v, 1.0);
  for (double v : h) EXPECT_EQ(v, 1.0);
}

TEST_F(DataFiles, AShortFileStopsWithCode100AndAMissingOneWithCode2) {
  std::array<double, 15> q{};
  std::array<double, 29> h{};
  writeBytes(kTableQFile, 89);
  writeBytes(kTableHFile, 174);
  try {
    readDataTables({dir.string()}, q, h);
    FAIL();
  } catch (const DataFileError& e) {
    EXPECT_EQ(e.exitCode, 100);
    EXPECT_NE(std::string(e.what()).find("zarvolq.dat"), std::string::npos);
  }
  writeBytes(kTableQFile, 90);
  writeBytes(kTableHFile, 173);
  EXPECT_THROW(readDataTables({dir.string()}, q, h), DataFileError);
  fs::remove(dir / kTableHFile);
  try {
    readDataTables({dir.string(), (dir / "elsewhere").string()}, q, h);
    FAIL();
  } catch (const DataFileError& e) {
    EXPECT_EQ(e.exitCode, 2);
    const std::string what = e.what();
    EXPECT_NE(what.find("zarvolh.dat"), std::string::npos);
    EXPECT_NE(what.find("elsewhere"), std::string::npos);  // every place looked is named
  }
}

TEST(DecodeTable, RefusesEntriesThatAreNoBandwidthFactor) {
  struct Case {
    double entry;
    const char* shown;  // as the report names it
  };
  const Case bad[] = {{0.0, "is 0,"}, {-1.5, "is -1.5,"}, {1e-30, "is 1e-30,"}, {5e4, "is 50000,"}};
  for (const Case& c : bad) {
    std::string bytes;
    for (int k = 0; k < 3; ++k) {
      const Real48 r = encodeReal48(k == 1 ? c.entry : 1.25);
      bytes.append(reinterpret_cast<const char*>(r.data()), r.size());
    }
    try {
      decodeTable(bytes, 3, "t.dat");
      ADD_FAILURE() << c.entry;
    } catch (const DataFileError& e) {
      EXPECT_EQ(e.exitCode, 100);
      const std::string what = e.what();
      EXPECT_NE(what.find("t.dat: entry 2 " + std::string(c.shown)), std::string::npos) << what;
    }
  }
  std::string good;
  for (double v : {0.1, 1000.0}) {
    const Real48 r = encodeReal48(v);
    good.append(reinterpret_cast<const char*>(r.data()), r.size());
  }
  EXPECT_EQ(decodeTable(good, 2, "t.dat").size(), 2u);
}

TEST_F(DataFiles, AFifoOrAFolderUnderTheNameIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo((dir / kTableQFile).c_str(), 0600), 0);
  fs::create_directories(dir / "d" / kTableQFile);
  for (const fs::path& where : {dir, dir / "d"}) {
    try {
      readTableFile({where.string()}, kTableQFile, 15);  // must not wait for a writer
      ADD_FAILURE() << where;
    } catch (const DataFileError& e) {
      EXPECT_EQ(e.exitCode, 100);
      EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
    }
  }
}

TEST_F(DataFiles, TheFirstFolderThatHoldsTheFileWins) {
  fs::create_directories(dir / "b");
  std::ofstream(dir / "b" / kTableQFile, std::ios::binary).write("\x82\0\0\0\0\0", 6);
  const auto v = readTableFile({(dir / "a").string(), (dir / "b").string()}, kTableQFile, 1);
  EXPECT_EQ(v.at(0), 2.0);
}

TEST(ShippedTables, EqualTheGeneratorsOutput) {
  const fs::path tmp = fs::temp_directory_path() / ("zv-gen-" + std::to_string(::getpid()));
  fs::create_directories(tmp);
  ASSERT_EQ(std::system((std::string("'") + ZV_MAKE_TABLES + "' '" + tmp.string() + "'").c_str()),
            0);
  for (const char* name : {kTableQFile, kTableHFile}) {
    std::ifstream a(tmp / name, std::ios::binary),
        b(fs::path(ZV_SOURCE_DIR) / "data" / name, std::ios::binary);
    const std::string x((std::istreambuf_iterator<char>(a)), {}),
        y((std::istreambuf_iterator<char>(b)), {});
    EXPECT_EQ(x, y) << name;
    EXPECT_EQ(x.size(), std::string(name) == kTableQFile ? 90u : 174u);
  }
  fs::remove_all(tmp);
}

}  // namespace
}  // namespace zv
