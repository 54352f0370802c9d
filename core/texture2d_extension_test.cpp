/*
 * Checks the texture helpers through their visible results: the bytes of saved files, pixel
 * values, formats, sizes and apply counts. The fixture gives each test an empty directory and
 * afterwards resets the application facts and the screen buffer, which would otherwise carry over
 * into the next test. The last test uses no fixture and looks mainly at the sampling, bounds and
 * size limits of Texture2D that the helpers rest on.
 */
#include "core/texture2d_extension.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/engine/application.h"
#include "platform/engine/errors.h"
#include "platform/render/screen_buffer.h"

namespace {

namespace fs = std::filesystem;
using Engine::Color;
using Engine::Texture2D;

class Texture2DExtensionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id and test name keep runs side by side from deleting each other's files.
    root_ =
        fs::temp_directory_path() / ("roadnest_textures_" + std::to_string(::getpid()) + "_" + info->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    fs::remove_all(root_);
    Engine::Application::Reset();
    Engine::ScreenBuffer::Reset();
  }

  // A file that cannot be opened reads as an empty string, which IsPng and IsJpeg both reject.
  static std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The texture comes back without an Apply, so its applyCount() of 0 lets a test count exactly
  // what the called helper adds.
  static std::shared_ptr<Texture2D> Solid(int w, int h, Color c) {
    auto t = std::make_shared<Texture2D>(w, h);
    t->SetPixels(std::vector<Color>(static_cast<size_t>(w) * h, c));
    return t;
  }

  fs::path root_;
};

bool IsPng(const std::string& bytes) {
  return bytes.size() > 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
}
bool IsJpeg(const std::string& bytes) {
  // Without the casts a signed char holding 0xFF would be -1 and never equal 0xFF.
  return bytes.size() > 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
         static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

TEST_F(Texture2DExtensionTest, SaveChoosesTheEncoderByTheEndingInAnyCase) {
  struct Case {
    const char* file;
    bool jpeg;
  };
  // The near misses matter: .jpe and a name without an ending go to PNG, and in h.jpg.png only the
  // last ending counts.
  const Case cases[] = {{"a.JPEG", true}, {"b.jpg", true},  {"c.JpG", true}, {"d.jpeg", true},
                        {"e.jpe", false}, {"f.png", false}, {"g", false},    {"h.jpg.png", false}};
  auto tex = Solid(4, 3, Color(1, 0, 0, 1));
  for (const Case& c : cases) {
    fs::path path = root_ / c.file;
    Texture2DExtension::Save(*tex, path.string());
    std::string bytes = ReadAll(path);
    EXPECT_EQ(IsJpeg(bytes), c.jpeg) << c.file;
    EXPECT_EQ(IsPng(bytes), !c.jpeg) << c.file;
    EXPECT_FALSE(fs::exists(path.string() + ".tmp")) << c.file;
  }
}

TEST_F(Texture2DExtensionTest, PngKeepsSizeAndTopRowFirst) {
  auto tex = std::make_shared<Texture2D>(2, 2);
  tex->SetPixel(0, 0, Color(1, 0, 0, 1));     // bottom left
  tex->SetPixel(0, 1, Color(0, 0, 1, 0.5f));  // top left
  fs::path path = root_ / "t.png";
  Texture2DExtension::SaveToPNG(*tex, path.string());
  std::string bytes = ReadAll(path);
  ASSERT_TRUE(IsPng(bytes));
  // IHDR: width and height big-endian, bit depth 8, colour type 6 (RGBA).
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  // The signature takes 8 bytes and the chunk's length and type 4 each, so width fills bytes 16 to
  // 19 and height 20 to 23; the last byte of each holds a small value.
  EXPECT_EQ(static_cast<unsigned char>(bytes[19]), 2);
  EXPECT_EQ(static_cast<unsigned char>(bytes[23]), 2);
  EXPECT_EQ(static_cast<unsigned char>(bytes[24]), 8);
  EXPECT_EQ(static_cast<unsigned char>(bytes[25]), 6);

  Texture2D rgb(3, 1, Engine::TextureFormat::RGB24);
  Texture2DExtension::SaveToPNG(rgb, (root_ / "rgb.png").string());
  EXPECT_EQ(static_cast<unsigned char>(ReadAll(root_ / "rgb.png")[25]), 2);  // RGB
}

TEST_F(Texture2DExtensionTest, SaveToAnUnwritablePathRaisesAndKeepsNothing) {
  auto tex = Solid(1, 1, Color::white);
  fs::create_directories(root_ / "dir.png");
  EXPECT_THROW(Texture2DExtension::Save(*tex, (root_ / "dir.png").string()), Engine::IOError);
  std::ofstream(root_ / "plain") << "previous";
  // Here the parent of x.jpg is a regular file, so nothing can be created below it.
  EXPECT_THROW(Texture2DExtension::Save(*tex, (root_ / "plain" / "x.jpg").string()), Engine::IOError);
  EXPECT_EQ(ReadAll(root_ / "plain"), "previous");
}

TEST_F(Texture2DExtensionTest, NewCopyIsDefaultFormatWithTheSourcePixelsApplied) {
  Texture2D src(3, 2, Engine::TextureFormat::RGB24, false);
  src.SetPixel(2, 1, Color(0.25f, 0.5f, 0.75f, 1));
  auto copy = Texture2DExtension::NewCopy(src);
  EXPECT_EQ(copy->width(), 3);
  EXPECT_EQ(copy->height(), 2);
  // The source has RGB24 and no mipmaps, so this check and the next tell defaults from settings
  // taken over.
  EXPECT_EQ(copy->format(), Engine::TextureFormat::RGBA32);
  EXPECT_TRUE(copy->mipChain());
  EXPECT_EQ(copy->GetPixels(), src.GetPixels());
  EXPECT_EQ(copy->applyCount(), 1);
  // A copy, not a view.
  copy->SetPixel(0, 0, Color::white);
  EXPECT_EQ(src.GetPixel(0, 0), Color::clear);
}

TEST_F(Texture2DExtensionTest, GetResizedSamplesBilinearlyAtPixelOverSize) {
  // A 2 x 1 ramp: black on the left, white on the right.
  Texture2D src(2, 1, Engine::TextureFormat::RGB24, true);
  src.SetPixel(0, 0, Color(0, 0, 0, 1));
  src.SetPixel(1, 0, Color(1, 1, 1, 1));
  auto out = Texture2DExtension::GetResized(src, 4, 1);
  EXPECT_EQ(out->format(), Engine::TextureFormat::RGB24);
  EXPECT_FALSE(out->mipChain());
  EXPECT_EQ(out->applyCount(), 1);
  // u = 0, 0.25, 0.5, 0.75: texel space -0.5, 0, 0.5, 1 -> clamped 0, 0, 0.5, 1.
  const float expected[] = {0.0f, 0.0f, 0.5f, 1.0f};
  for (int x = 0; x < 4; ++x) EXPECT_FLOAT_EQ(out->GetPixel(x, 0).r, expected[x]) << x;

  auto same = Texture2DExtension::GetResized(src, 2, 1);
  EXPECT_EQ(same->format(), Engine::TextureFormat::RGBA32);  // NewCopy
  EXPECT_EQ(same->GetPixels(), src.GetPixels());
}

TEST_F(Texture2DExtensionTest, GetScaledRoundsHalvesToEven) {
  Texture2D src(5, 3);
  auto half = Texture2DExtension::GetScaled(src, 0.5f, 0.5f);
  // 2.5 and 1.5 both give 2, where rounding halves up would give 3 for the first and truncating 1
  // for the second.
  EXPECT_EQ(half->width(), 2);   // 2.5
  EXPECT_EQ(half->height(), 2);  // 1.5
  auto up = Texture2DExtension::GetScaled(src, 1.5f, 2.5f);
  EXPECT_EQ(up->width(), 8);   // 7.5
  EXPECT_EQ(up->height(), 8);  // 7.5
}

TEST_F(Texture2DExtensionTest, SizesBelowOnePixelRaise) {
  Texture2D src(5, 3);
  EXPECT_THROW(Texture2DExtension::GetScaled(Texture2D(1, 1), 0.1f, 0.1f), Engine::ArgumentError);
  // 5 x 0.1f is exactly 0.5 in single precision and rounds to 0; in double it would be slightly
  // above 0.5 and round to 1.
  EXPECT_THROW(Texture2DExtension::GetScaled(src, 0.1f, 1.0f), Engine::ArgumentError);
  EXPECT_THROW(Texture2DExtension::GetScaled(src, 1.0f, -2.0f), Engine::ArgumentError);
  EXPECT_THROW(Texture2DExtension::GetScaled(src, std::nanf(""), 1.0f), Engine::ArgumentError);
  EXPECT_THROW(Texture2DExtension::GetResized(src, 0, 3), Engine::ArgumentError);
  EXPECT_THROW(Texture2DExtension::GetScaled(src, 1e9f, 1.0f), Engine::ArgumentError);
  auto target = Solid(2, 2, Color::white);
  EXPECT_THROW(Texture2DExtension::Overlay(src, *target, 0, 0, 0, 1), Engine::ArgumentError);
}

TEST_F(Texture2DExtensionTest, OverlayBlendsByTheTargetAlpha) {
  const Color base(0.2f, 0.4f, 0.6f, 1.0f);
  struct Case {
    const char* name;
    Color top;
    Color expected;
  };
  // For "half", r = 0.2 + (1 - 0.2) * 0.5 = 0.6, and alpha follows the same formula, 1 + (0.5 - 1)
  // * 0.5 = 0.75, so an opaque base loses opacity.
  const Case cases[] = {
      {"transparent", Color(1, 1, 1, 0), base},
      {"opaque", Color(1, 0, 0, 1), Color(1, 0, 0, 1)},
      {"half", Color(1, 0, 0, 0.5f), Color(0.6f, 0.2f, 0.3f, 0.75f)},
      {"alpha above one counts as one", Color(0, 1, 0, 3), Color(0, 1, 0, 3)},
      {"negative alpha counts as zero", Color(0, 1, 0, -1), base},
  };
  for (const Case& c : cases) {
    auto source = Solid(3, 3, base);
    auto target = Solid(1, 1, c.top);
    Texture2DExtension::Overlay(*source, *target, 1, 1);
    Color got = source->GetPixel(1, 1);
    EXPECT_NEAR(got.r, c.expected.r, 1e-6) << c.name;
    EXPECT_NEAR(got.g, c.expected.g, 1e-6) << c.name;
    EXPECT_NEAR(got.b, c.expected.b, 1e-6) << c.name;
    EXPECT_NEAR(got.a, c.expected.a, 1e-6) << c.name;
    EXPECT_EQ(source->GetPixel(0, 0), base) << c.name;
    EXPECT_EQ(source->applyCount(), 1) << c.name;
  }
}

TEST_F(Texture2DExtensionTest, OverlayOverhangingEachSideTouchesOnlyPixelsInside) {
  const Color base(0, 0, 0, 1);
  const Color top(1, 1, 1, 1);
  struct Case {
    const char* name;
    int x, y;
  };
  const Case cases[] = {{"left", -1, 1},
                        {"right", 3, 1},
                        {"bottom", 1, -1},
                        {"top", 1, 3},
                        {"all round", -1, -1},
                        {"far away", 100, -100},
                        {"extreme", INT32_MIN, INT32_MAX}};
  for (const Case& c : cases) {
    auto source = Solid(4, 4, base);
    auto target = Solid(2, 2, top);
    Texture2DExtension::Overlay(*source, *target, c.x, c.y);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        // Coverage is derived from the placement alone, without clipping ranges; the sums are
        // widened because adding 2 to INT32_MAX overflows an int.
        bool covered = x >= c.x && x < static_cast<long long>(c.x) + 2 && y >= c.y &&
                       y < static_cast<long long>(c.y) + 2;
        EXPECT_EQ(source->GetPixel(x, y), covered ? top : base) << c.name << " " << x << "," << y;
      }
    }
    EXPECT_EQ(source->applyCount(), 1) << c.name;
  }
  // A target larger than the source in both directions.
  auto source = Solid(2, 2, base);
  auto big = Solid(5, 5, top);
  // The target spans columns and rows -1 to 3, so the clip cuts both ends: of its offsets 0 to 4
  // only 1 and 2 are used.
  Texture2DExtension::Overlay(*source, *big, -1, -1);
  EXPECT_EQ(source->GetPixels(), std::vector<Color>(4, top));
}

TEST_F(Texture2DExtensionTest, OverlayResizesACopyOfTheTarget) {
  auto source = Solid(4, 4, Color(0, 0, 0, 1));
  auto target = Solid(1, 1, Color(1, 1, 1, 1));
  Texture2DExtension::Overlay(*source, *target, 0, 0, 2, 3);
  EXPECT_EQ(target->width(), 1);
  EXPECT_EQ(target->applyCount(), 0);
  int covered = 0;
  for (const Color& c : source->GetPixels()) covered += c == Color(1, 1, 1, 1);
  EXPECT_EQ(covered, 6);
  // (1, 2) lies inside a 2 x 3 block and (2, 0) outside; swapped width and height would reverse
  // both.
  EXPECT_EQ(source->GetPixel(1, 2), Color(1, 1, 1, 1));
  EXPECT_EQ(source->GetPixel(2, 0), Color(0, 0, 0, 1));
}

TEST_F(Texture2DExtensionTest, CaptureScreenCopiesOnlyWhatIsOnBothScreenAndTexture) {
  Engine::ApplicationFacts facts;
  facts.screenWidth = 4;
  facts.screenHeight = 3;
  Engine::Application::SetFacts(facts);
  // Red and green encode x and y, so a copied pixel shows where it came from; alpha 1 keeps even
  // pixel (0, 0) distinct from clear.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) Engine::ScreenBuffer::SetPixel(x, y, Color(x * 0.1f, y * 0.1f, 0, 1));

  Texture2D tex(3, 3);
  Texture2DExtension::CaptureScreen(tex, Engine::Rect(1, 1, 2, 2), 0, 0);
  EXPECT_EQ(tex.GetPixel(0, 0), Color(0.1f, 0.1f, 0, 1));
  EXPECT_EQ(tex.GetPixel(1, 1), Color(0.2f, 0.2f, 0, 1));
  EXPECT_EQ(tex.GetPixel(2, 2), Color::clear);
  EXPECT_EQ(tex.applyCount(), 1);

  // Past the screen's right and top edges, and into the texture past its own: only the overlap.
  Texture2D edge(3, 3);
  // From (2, 1) the 4 x 3 screen has two columns and two rows left, and so has the 3 x 3 texture
  // from (1, 1): four pixels in all.
  Texture2DExtension::CaptureScreen(edge, Engine::Rect(2, 1, 10, 10), 1, 1);
  EXPECT_EQ(edge.GetPixel(1, 1), Color(0.2f, 0.1f, 0, 1));
  EXPECT_EQ(edge.GetPixel(2, 2), Color(0.3f, 0.2f, 0, 1));
  EXPECT_EQ(edge.GetPixel(0, 0), Color::clear);
  int written = 0;
  for (const Color& c : edge.GetPixels()) written += !(c == Color::clear);
  EXPECT_EQ(written, 4);

  // Left of and below the screen, and a destination hanging off the texture.
  Texture2D low(2, 2);
  // Offset 0 is off the screen on both axes; offset 1 takes screen pixel (0, 0) to texture column
  // -1 + 1 = 0 and row 0 + 1 = 1.
  Texture2DExtension::CaptureScreen(low, Engine::Rect(-1, -1, 2, 2), -1, 0);
  EXPECT_EQ(low.GetPixel(0, 1), Color(0, 0, 0, 1));
  EXPECT_EQ(low.GetPixel(0, 0), Color::clear);
  EXPECT_EQ(low.GetPixel(1, 1), Color::clear);
  // Coordinates far beyond int are limited before conversion; no column is on both screen and
  // texture, yet the second apply still happens.
  Texture2DExtension::CaptureScreen(low, Engine::Rect(-1e30f, 0, 1e30f, 1e30f), 0, 0);
  EXPECT_EQ(low.applyCount(), 2);
}

TEST(Texture2DTest, BilinearSampleBlendsTheFourNearestCentresClampedAtEdges) {
  Texture2D tex(2, 2);
  tex.SetPixel(0, 0, Color(0, 0, 0, 0));
  tex.SetPixel(1, 0, Color(1, 0, 0, 0));
  tex.SetPixel(0, 1, Color(0, 1, 0, 0));
  tex.SetPixel(1, 1, Color(1, 1, 0, 0));
  // A coordinate maps to u * size - 0.5 in texel space: 0.5 gives 0.5, halfway between both
  // centres, and the 0.375 further down gives 0.25.
  Color mid = tex.GetPixelBilinear(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(mid.r, 0.5f);
  EXPECT_FLOAT_EQ(mid.g, 0.5f);
  EXPECT_EQ(tex.GetPixelBilinear(0.0f, 0.0f), Color(0, 0, 0, 0));
  EXPECT_EQ(tex.GetPixelBilinear(1.0f, 1.0f), Color(1, 1, 0, 0));
  EXPECT_EQ(tex.GetPixelBilinear(-3.0f, 7.0f), Color(0, 1, 0, 0));
  EXPECT_FLOAT_EQ(tex.GetPixelBilinear(0.375f, 0.25f).r, 0.25f);
  EXPECT_THROW(Texture2D(0, 1), Engine::ArgumentError);
  EXPECT_THROW(tex.SetPixels(std::vector<Color>(3)), Engine::ArgumentError);
  // A sprite's texture sized by its file's header cannot hold pixels past the limit.
  Texture2D huge("Huge", 0x7fffffff, 2);
  // The size is accepted at construction, and the limit shows when the whole pixel array is asked
  // for; reading one pixel still gives clear.
  EXPECT_THROW(huge.GetPixels(), Engine::ArgumentError);
  EXPECT_THROW(huge.pixelData(), Engine::ArgumentError);
  EXPECT_EQ(huge.GetPixel(5, 1), Color::clear);
  Texture2D small(2, 2);
  small.SetPixel(0, 0, Color::white);
  // The ranges overlap, so Overlay asks for the pixels of huge and raises.
  EXPECT_THROW(Texture2DExtension::Overlay(huge, small, 0, 0), Engine::ArgumentError);
  tex.SetPixel(2, 0, Color::white);  // outside: nothing
  // Writes outside are dropped but reads outside clamp to the edge: x = 5 reads column 1, still
  // red, so the write at x = 2 did not land there.
  EXPECT_EQ(tex.GetPixel(5, 0), Color(1, 0, 0, 0));
}

}  // namespace
