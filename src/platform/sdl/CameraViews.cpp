#include "platform/sdl/CameraViews.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"

#include <algorithm>

namespace ash::sdl {

std::vector<CameraView> CollectCameraViews(int screenWidth, int screenHeight) {
    std::vector<CameraView> out;
    const RenderSettings* rs = RenderSettings::Current();
    for (const Camera* c : Camera::allCameras()) {
        if (!c->isActiveAndEnabled()) continue;
        CameraView v;
        const Transform& t = c->transform();
        int w = screenWidth, h = screenHeight;
        float aspect = c->aspect();
        float nearClip = std::max(c->nearClipPlane, 1e-3f);
        float farClip = std::max(c->farClipPlane, nearClip + 1e-3f);
        v.view = c->orthographic ? RenderView::Orthographic(t.position(), t.rotation(), c->orthographicSize,
                                                            aspect, nearClip, farClip)
                                 : RenderView::Perspective(t.position(), t.rotation(), c->fieldOfView, aspect,
                                                           nearClip, farClip);
        v.view.x = 0;
        v.view.y = 0;
        v.view.width = w;
        v.view.height = h;
        // With fog on, the sky is the fog's colour so distant walls fade into it.
        if (rs && rs->fog) v.view.background = rs->fogColor;
        v.depth = c->depth;
        out.push_back(v);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const CameraView& a, const CameraView& b) { return a.depth < b.depth; });
    return out;
}

}  // namespace ash::sdl
