/*
 * Turns each active camera into a view with a target, a pixel rectangle, a projection and clear
 * settings, then sorts the views by depth so that lower ones are drawn first. The fog settings in
 * force are looked up once and may be null, in which case the sky keeps its fixed colour.
 */
#include "platform/sdl/CameraViews.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

namespace ash::sdl {

namespace {
constexpr Color kSky{0.45f, 0.6f, 0.78f, 1};
}  // namespace

std::vector<CameraView> CollectCameraViews(int screenWidth, int screenHeight) {
    std::vector<CameraView> out;
    const RenderSettings* rs = RenderSettings::Current();
    for (const Camera* c : Camera::allCameras()) {
        if (!c->isActiveAndEnabled()) continue;
        CameraView v;
        const Transform& t = c->transform();
        int w = screenWidth, h = screenHeight;
        if (!c->targetTexture.empty()) {
            v.target = c->targetTexture;
            // At least one pixel keeps the later division by the height valid.
            v.targetWidth = w = std::clamp(static_cast<int>(c->targetTextureSize.x), 1, 4096);
            v.targetHeight = h = std::clamp(static_cast<int>(c->targetTextureSize.y), 1, 4096);
        }
        Vec4 r = glm::clamp(c->rect, Vec4(0), Vec4(1));
        int vx = static_cast<int>(std::lround(r.x * w)), vy = static_cast<int>(std::lround(r.y * h));
        // The size is cut to what is left of the target after the offset. With a width of 800, x
        // 0.75 and width 0.5 give a start of 600 and min(0.5, 0.25) * 800 = 200 pixels.
        int vw = std::max(1, static_cast<int>(std::lround(std::min(r.z, 1 - r.x) * w)));
        int vh = std::max(1, static_cast<int>(std::lround(std::min(r.w, 1 - r.y) * h)));
        // For the window, the camera's own aspect is scaled by the rectangle's shape: half the
        // width at full height halves it. A texture uses its real pixel size instead.
        float aspect = v.target.empty() ? c->aspect() * (r.z / std::max(r.w, 1e-3f)) : float(vw) / float(vh);
        // A projection needs a near plane above zero and a far plane beyond it, whatever the
        // camera's fields say.
        float nearClip = std::max(c->nearClipPlane, 1e-3f);
        float farClip = std::max(c->farClipPlane, nearClip + 1e-3f);
        v.view = c->orthographic ? RenderView::Orthographic(t.position(), t.rotation(), c->orthographicSize,
                                                            aspect, nearClip, farClip)
                                 : RenderView::Perspective(t.position(), t.rotation(), c->fieldOfView, aspect,
                                                           nearClip, farClip);
        v.view.x = vx;
        v.view.y = vy;
        v.view.width = vw;
        v.view.height = vh;
        v.view.cullingMask = static_cast<uint32_t>(c->cullingMask);
        // Map and minimap views look straight down: shadows there would cost a pass and show nothing.
        v.view.shadows = v.target.empty() && !c->orthographic;
        switch (c->clearFlags) {
            case CameraClearFlags::Skybox:
                // The sky is the fog's colour with fog on, so distant walls fade into it.
                v.view.background = rs && rs->fog ? rs->fogColor : kSky;
                break;
            case CameraClearFlags::SolidColor:
                v.view.background = c->backgroundColor;
                break;
            case CameraClearFlags::Depth:
                // What earlier views drew stays visible, while the cleared depth lets this view
                // draw over it.
                v.view.clearColor = false;
                break;
            case CameraClearFlags::Nothing:
                v.view.clearColor = v.view.clearDepth = false;
                break;
        }
        v.depth = c->depth;
        out.push_back(v);
    }
    // Cameras of equal depth keep the order of the camera list, so their overlap does not change
    // from frame to frame.
    std::stable_sort(out.begin(), out.end(),
                     [](const CameraView& a, const CameraView& b) { return a.depth < b.depth; });
    return out;
}

}  // namespace ash::sdl
