// The renderer's entry, called each time its drawing surface is created.
#include "framework/kvAppDelegate.h"
#include "framework/kvDeploymentConfig.h"
#include "platform/kvJavaBridge.h"

#include "eng/base/Log.h"
#include "eng/director/Director.h"
#include "eng/director/NotificationCenter.h"
#include "eng/director/View.h"
#include "eng/texture/TextureCache.h"

#include <jni.h>

extern "C" JNIEXPORT void eng_renderer_init(JNIEnv* env, jobject /*renderer*/, jint width, jint height) {
    eng::Director* director = eng::Director::instance();
    if (director->getOpenGLView()) {
        // The graphics context was lost: restore the engine's resources, keep the game as it is.
        eng::Log::emit("app", "graphics context restored");
        director->invalidateStateCache();
        director->reloadDefaultShaders();
        director->reinitDrawPrimitives();
        eng::TextureCache::getInstance()->reloadAllTextures();
        eng::NotificationCenter::instance()->postNotification("event_come_to_foreground", nullptr);
        director->setGLDefaultValues();
        return;
    }
    kvAppDelegate::sharedView()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    kvDeploymentConfig::instance()->load();
    static kvAppDelegate* app = new kvAppDelegate();
    initJNI(env);
    app->run();
}
