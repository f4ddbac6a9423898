#pragma once
// The frame's drawing. The window (Window.h) adds two frame hooks:
//   Render:   the frame's target is cleared, then the passes run in order (3D cameras,
//             render textures; the UI kit pushes its canvases into canvas())
//   EndFrame: the canvas list is submitted on top, then the frame is presented
// Headless (or before a window exists) the renderer is a null renderer: passes run,
// lists are batched and counted, nothing reaches GL.
#include <functional>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Renderer2D.h"

namespace engine {

class Renderer {
public:
    // Passes run every frame in the Render phase by ascending order (equal orders in the
    // order added). Suggested orders: 0 cameras into render textures, 100 the 3D scene,
    // 1000 canvases. Returns an id for RemovePass.
    using Pass = std::function<void()>;
    static int AddPass(int order, Pass pass);
    static void RemovePass(int id);

    // The draw list of the screen's canvases for this frame (target: the window).
    static DrawList& canvas();

    // Draws a list now into the current target (the frame, or a render texture inside its
    // Begin/End), batch by batch; returns the number of draw calls. Null renderer: counts.
    static int Submit(const DrawList& list, int targetWidth, int targetHeight);

    // Draw calls of the last finished frame (every Submit of it, the canvas list included).
    static int drawCallsLastFrame();
    static int quadsLastFrame();

    // True when nothing reaches GL (headless, no window yet, or inside a frame left
    // undrawn, see drawEvery).
    static bool isNull();
    // True in a headless run (no GL, the app's headless option) unless drawsHeadless is set:
    // nothing will ever see a draw list there, so the passes skip building them (the 3D
    // passes collect nothing, the canvases are laid out but not drawn).
    static bool skipsDrawLists();
    // Builds and counts the lists headless all the same (profiling the culling and batching).
    static bool drawsHeadless;
    // Whether the last finished frame reached the window (false headless and when undrawn).
    static bool lastFrameDrawn();

    // Saves the last finished frame as a PNG. Windowed only; false (with a log line)
    // headless, when the file cannot be written or before the first frame. When the last
    // frame was left undrawn, the next frame is drawn and saved at its end.
    static bool SaveScreenshot(const std::string& path);
    // The last finished frame's pixels, RGBA rows top to bottom (empty when null).
    static std::vector<uint8_t> ReadPixels(int& width, int& height);

    // The colour the frame is cleared to.
    static Color clearColor;
    // Draws one frame in this many (and each frame a screenshot waits for); the others run
    // as headless and the window keeps the last one drawn (App's drawEvery option).
    static int drawEvery;

    // Called by the window's hooks; exposed for tests that drive frames by hand.
    static void BeginDraw();  // clears the target, runs the passes
    static void EndDraw();    // submits canvas(), clears it, counts

    // The window's side: its context became current (or changed size), is going away, and
    // the finished frame goes onto its back buffer.
    static void AttachGL(int width, int height);
    static void DetachGL();
    static void BlitToWindow();
};

}  // namespace engine
