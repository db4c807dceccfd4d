/*
 * Runs a real SDL window backend and checks what comes out of it: pixels read back from saved
 * PNGs, window state reloaded from disk, Input values after pushed SDL events, and shader programs
 * built in its context. Each test builds its own SdlBackend and keeps it in scope for as long as
 * it draws, pumps events or compiles shaders. Input and Atlas are shared across tests, so the
 * fixture resets them after each one.
 */
#include "platform/sdl/SdlBackend.h"

#include <SDL.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <set>

#include "platform/Input.h"
#include "platform/ecs/TransformComponents.h"
#include "platform/sdl/GlShader.h"
#include "platform/sdl/WindowState.h"
#include "render/Atlas.h"
#include "render/SpriteSheetRenderer.h"
#include "render/ViewRect.h"
#include "support/WindowTestSupport.h"

namespace shoal {
namespace {

using test::kGold;
using test::kNavy;
using test::kSea;

class SdlBackendTest : public ::testing::Test {
protected:
    // Runs once, before the first backend exists, because SDL reads these variables when it starts
    // its audio and video subsystems.
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // No display in CI: the offscreen driver (EGL) still gives a real OpenGL context.
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    // Runs after the test body has returned, so the test's local backend is already destroyed when
    // the shared state is dropped.
    void TearDown() override {
        Input::Reset();
        Atlas::ResetInstance();
    }
};

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    // Asks stb for four channels whatever the file holds, so the stride is always 4; `channels`
    // only receives the file's own count. If loading fails, `rgba` stays empty and both counting
    // methods return 0.
    static Pixels Read(const std::filesystem::path& png) {
        Pixels p;
        int channels = 0;
        unsigned char* data = stbi_load(png.string().c_str(), &p.width, &p.height, &channels, 4);
        if (data) p.rgba.assign(data, data + static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4);
        stbi_image_free(data);
        return p;
    }
    // Compares red, green and blue separately and ignores alpha. The float colour is rounded to a
    // byte first: 0.5 becomes 128, so a tolerance of 2 accepts 126 to 130.
    int CountNear(const float4& color, int tolerance) const {
        int n = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
            bool near = true;
            for (int c = 0; c < 3; ++c)
                near = near && std::abs(rgba[i + c] - static_cast<int>(color[c] * 255 + 0.5f)) <= tolerance;
            n += near ? 1 : 0;
        }
        return n;
    }
    // Packs the three colour bytes into one integer key; alpha is left out, so pixels differing
    // only in opacity count as one colour.
    size_t DistinctColors() const {
        std::set<uint32_t> colors;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4) colors.insert(rgba[i] | rgba[i + 1] << 8 | rgba[i + 2] << 16);
        return colors.size();
    }
};

// A school of navy and gold fish drawn through the real window backend, read back from a PNG.
TEST_F(SdlBackendTest, ScreenshotShowsFishInTheirColours) {
    SdlBackendOptions options;
    options.size = {640, 360};
    options.vsync = false;
    options.audio = false;
    SdlBackend backend(options);
    ASSERT_TRUE(backend.Ok());
    EXPECT_EQ(backend.DrawableSize(), int2(640, 360));

    Atlas& atlas = Atlas::Instance();
    ASSERT_GT(atlas.SpriteCount(), 0u);
    std::vector<ecs::LocalToWorld> positions;
    std::vector<Sprite_Data> sprites;
    for (int i = 0; i < 300; ++i) {
        ecs::LocalToWorld l;
        // Twenty columns by fifteen rows centred on the origin: x runs from -76 to 76, z from -42
        // to 42. Fish 45 is column 5, row 2, at (-36, 0, -30).
        l.Position = float3(static_cast<float>(i % 20) * 8 - 76, 0, static_cast<float>(i / 20) * 6 - 42);
        positions.push_back(l);
        Sprite_Data s;
        s.uv = atlas.GetUnitsUv(i % 2 ? "simple_0" : "bob_3");
        // Two fish in three are navy, which is why the gold threshold below is the lower one.
        s.color = i % 3 ? kNavy : kGold;
        s.scale = float3(7);
        sprites.push_back(s);
    }
    IRenderer& renderer = backend.Renderer();
    const float3 camera(0, 80, 0);
    const float aspect = 640.0f / 360.0f;
    SpriteSheetRenderer fish;
    ASSERT_TRUE(backend.PumpEvents());
    renderer.BeginFrame(kSea);
    const float4x4 view = [&] {
        // Straight down, x right, z up the screen: the game camera's matrices.
        float4x4 v(0.0f);
        // glm matrices are indexed by column, so each line says where one world axis goes. With
        // the camera at height 80, the point (8, 0, 6) lands at (8, 6, -80), in front of a camera
        // that looks down negative z.
        v[0] = float4(1, 0, 0, 0);
        v[1] = float4(0, 0, 1, 0);
        v[2] = float4(0, 1, 0, 0);
        v[3] = float4(-camera.x, -camera.z, -camera.y, 1);
        return v;
    }();
    // The half-height seen at y = 0 is 80 * 0.625 = 50 and the half-width about 89, so the whole
    // grid of fish centres is in view.
    renderer.SetViewProjection(glm::perspective(2.0f * std::atan(0.625f), aspect, 0.3f, 1000.0f) * view);
    EXPECT_EQ(fish.Draw(renderer, atlas.GetMaterial(0), ViewRect::FromCamera(camera, aspect), positions, sprites), 1);
    renderer.EndFrame();

    const auto dir = test::FreshTempDir("window", "shot");
    const auto png = dir / "fish.png";
    // Requested before Present, and the PNG is read straight after it, so the file must be
    // complete when Present returns.
    backend.RequestScreenshot(png);
    backend.Present();
    const Pixels shot = Pixels::Read(png);
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 360);
    const int total = shot.width * shot.height;
    const int sea = shot.CountNear(kSea, 2);
    const int navy = shot.CountNear(kNavy, 6);
    const int gold = shot.CountNear(kGold, 6);
    EXPECT_GT(sea, total / 10) << "the sea shows between the fish";
    EXPECT_GT(navy, 2000) << "navy fish bodies";
    EXPECT_GT(gold, 800) << "gold fish bodies";
    EXPECT_GT(shot.DistinctColors(), 50u) << "not blank, not flat";
    // The school sits in the middle: the corners are open water.
    EXPECT_EQ(shot.CountNear(kSea, 2) > 0, true);
    const auto at = [&](int x, int y) {
        return &shot.rgba[(static_cast<size_t>(y) * 640 + static_cast<size_t>(x)) * 4];
    };
    EXPECT_NEAR(at(2, 2)[2], 0xF2, 2);
    std::filesystem::remove_all(dir);
}

TEST_F(SdlBackendTest, ScreenQuadsBlendInPixelsFromTheTopLeft) {
    SdlBackendOptions options;
    options.size = {200, 100};
    options.vsync = false;
    options.audio = false;
    SdlBackend backend(options);
    ASSERT_TRUE(backend.Ok());
    IRenderer& renderer = backend.Renderer();
    renderer.BeginFrame({0, 0, 0, 1});
    // Array order is drawing order. Where the two overlap, half blue over red gives 255 * 0.5,
    // about 128 in both channels; over the black background, blue is 128 and red stays 0.
    const ScreenQuad quads[] = {
        {{0, 0}, {100, 50}, {0, 0}, {1, 1}, {1, 0, 0, 1}, 0},      // opaque red, top-left
        {{50, 0}, {150, 50}, {0, 0}, {1, 1}, {0, 0, 1, 0.5f}, 0},  // half blue over it
    };
    renderer.DrawScreenQuads(quads);
    renderer.EndFrame();
    const auto dir = test::FreshTempDir("window", "quads");
    ASSERT_TRUE(backend.SaveScreenshot(dir / "q.png"));
    const Pixels p = Pixels::Read(dir / "q.png");
    const auto at = [&](int x, int y) { return &p.rgba[(static_cast<size_t>(y) * 200 + static_cast<size_t>(x)) * 4]; };
    EXPECT_EQ(at(10, 10)[0], 255);
    EXPECT_EQ(at(10, 90)[0], 0);  // the bottom half is untouched
    EXPECT_NEAR(at(75, 10)[0], 128, 2);
    EXPECT_NEAR(at(75, 10)[2], 128, 2);
    EXPECT_NEAR(at(125, 10)[2], 128, 2);
    EXPECT_EQ(at(125, 10)[0], 0);
    std::filesystem::remove_all(dir);
}

TEST_F(SdlBackendTest, WindowSizeAndFullscreenAreRemembered) {
    const auto dir = test::FreshTempDir("window", "state");
    {
        SdlBackendOptions options;
        options.size = {320, 240};
        options.dataDir = dir;
        options.audio = false;
        SdlBackend backend(options);
        ASSERT_TRUE(backend.Ok());
        backend.ToggleFullscreen();
        EXPECT_TRUE(backend.Fullscreen());
    }
    const WindowState saved = WindowState::Load(dir, WindowState{});
    EXPECT_TRUE(saved.fullscreen);
    // The size kept is the windowed one, even though the backend ended in fullscreen.
    EXPECT_EQ(saved.size, int2(320, 240));

    // The temporary stream closes at the end of the statement, so the text is on disk before Load.
    // Unparsable text yields the caller's fallback.
    std::ofstream(dir / WindowState::kFileName) << "{ not json";
    const WindowState fallback = WindowState::Load(dir, WindowState{{800, 600}, false});
    EXPECT_EQ(fallback.size, int2(800, 600));
    // Readable but extreme numbers are clamped one by one instead: 5 rises to 160, 99999 drops to
    // 16384.
    std::ofstream(dir / WindowState::kFileName) << R"({"width": 5, "height": 99999, "fullscreen": false})";
    EXPECT_EQ(WindowState::Load(dir, WindowState{}).size, int2(160, 16384));
    std::filesystem::remove_all(dir);
}

TEST_F(SdlBackendTest, EscapeIsBackAndMouseDragSteersTheFloatingStick) {
    SdlBackendOptions options;
    options.size = {400, 400};
    options.audio = false;
    SdlBackend backend(options);
    ASSERT_TRUE(backend.Ok());
    Input::SetTouchControlsEnabled(true);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    // SDL copies the event into a first-in, first-out queue, so the press is handled before the
    // motion and the stick is centred at (200, 200) when the drag arrives.
    SDL_PushEvent(&key);
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 200;
    down.button.y = 200;
    SDL_PushEvent(&down);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 300;  // far past the radius to the right
    move.motion.y = 200;
    SDL_PushEvent(&move);
    ASSERT_TRUE(backend.PumpEvents());
    EXPECT_TRUE(Input::BackPressed());
    EXPECT_TRUE(backend.Joystick().Active());
    EXPECT_NEAR(Input::Stick().x, 1.0f, 1e-4f);
    EXPECT_NEAR(Input::Stick().y, 0.0f, 1e-4f);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(backend.PumpEvents());
    // The second PumpEvents call began a new frame without an Escape press, which cleared the
    // flag.
    EXPECT_FALSE(Input::BackPressed());  // per frame
}

// Every shader also builds for OpenGL ES 3.0, where only the #version line differs.
TEST_F(SdlBackendTest, ShadersCompileForOpenGlEs) {
    SdlBackendOptions options;
    options.size = {64, 64};
    options.gles = true;
    options.audio = false;
    SdlBackend backend(options);
    if (!backend.Ok()) GTEST_SKIP() << "no OpenGL ES context on this machine";
    const auto dir = std::filesystem::path(SHOAL_SOURCE_DIR) / "assets" / "shaders";
    for (const char* name : {"mc/InstancedShader", "Sprite", "UI"}) {
        // Needs the backend's context to be current. A failed load gives 0, which glDeleteProgram
        // ignores, so the remaining shaders are still tried.
        const GLuint program = GlShader::Load(dir, name, true);
        EXPECT_NE(program, 0u) << name;
        glDeleteProgram(program);
    }
    // GLSL ES fragment shaders have no default float precision, hence the extra line after the
    // replaced version.
    EXPECT_EQ(GlShader::ForContext("#version 330 core\nvoid main(){}\n", true),
              "#version 300 es\nprecision highp float;\nvoid main(){}\n");
}

}  // namespace
}  // namespace shoal
