// The ad SDK's facade as the native side sees it: static calls that place and query ads. This
// stand-in records each call and answers from JavaCalls.
package com.rougeline.ads;

import com.rougeline.testing.JavaCalls;

public final class Pelorin {
    private Pelorin() {}

    public static void bannerAdTop() {
        JavaCalls.record("bannerAdTop");
    }

    public static void hideBanner() {
        JavaCalls.record("hideBanner");
    }

    public static String bannerHeight() {
        JavaCalls.record("bannerHeight");
        return JavaCalls.bannerHeight();
    }

    public static void showRectangleBanner(int position) {
        JavaCalls.record("showRectangleBanner " + position);
    }

    public static void rectangleBannerHide() {
        JavaCalls.record("rectangleBannerHide");
    }

    public static void interstitialAd() {
        JavaCalls.record("interstitialAd");
    }

    public static void ShowAlertAD() {
        JavaCalls.record("ShowAlertAD");
    }

    public static String isIconLoaded() {
        JavaCalls.record("isIconLoaded");
        return JavaCalls.iconLoaded();
    }

    public static void showIconAd(int left, int top, int width, int height) {
        JavaCalls.record("showIconAd " + left + " " + top + " " + width + " " + height);
    }

    public static void moreApps() {
        JavaCalls.record("moreApps");
    }

    public static void RewardVideoAD() {
        JavaCalls.record("RewardVideoAD");
    }
}
