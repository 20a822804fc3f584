// The natives of the Java class PelorinRewardedAdmob, exported under their JNI names. Built into
// the game's shared library where jni.h is on the include path (a phone build, and the natives
// library of the JNI tests); elsewhere the host gate reaches the same entry points.
#if __has_include(<jni.h>)
#include <jni.h>

#include "bridge/Pelorin.h"

extern "C" {

JNIEXPORT void JNICALL Java_com_rougeline_ads_PelorinRewardedAdmob_PelorinOnRewardADLoaded(JNIEnv*, jclass) {
    Pelorin::nativeRewardADLoaded();
}

JNIEXPORT void JNICALL Java_com_rougeline_ads_PelorinRewardedAdmob_PelorinOnRewardAdFailedToLoad(JNIEnv*,
                                                                                                 jclass) {
    Pelorin::nativeRewardAdFailedToLoad();
}

JNIEXPORT void JNICALL Java_com_rougeline_ads_PelorinRewardedAdmob_PelorinOnUserEarnedReward(JNIEnv*,
                                                                                             jclass) {
    Pelorin::nativeUserEarnedReward();
}

}  // extern "C"
#endif
