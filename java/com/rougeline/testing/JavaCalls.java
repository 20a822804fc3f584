// What the native side's tests read back and set: every call the app's Java classes received, in
// order, and the answers they give.
package com.rougeline.testing;

import java.util.ArrayList;
import java.util.List;

public final class JavaCalls {
    private static final List<String> calls = new ArrayList<>();

    // Answers; null stands for a null Java string.
    static volatile String bannerHeight = "0";
    static volatile String iconLoaded = "NO";
    static volatile boolean connected = true;

    private JavaCalls() {}

    public static synchronized void record(String call) {
        calls.add(call);
    }

    // The calls since the last take, one per line, and forgets them.
    public static synchronized String take() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    public static String bannerHeight() {
        return bannerHeight;
    }

    public static String iconLoaded() {
        return iconLoaded;
    }

    public static boolean connected() {
        return connected;
    }

    public static void setBannerHeight(String text) {
        bannerHeight = text;
    }

    public static void setBannerHeightNull() {
        bannerHeight = null;
    }

    public static void setIconLoaded(String text) {
        iconLoaded = text;
    }

    public static void setIconLoadedNull() {
        iconLoaded = null;
    }

    public static void setConnected(int on) {
        connected = on != 0;
    }

    // For the gate's own tests: a string round trip and a method that throws.
    private static volatile String remembered;

    public static void remember(String text) {
        remembered = text;
    }

    public static String remembered() {
        return remembered;
    }

    public static String throwing() {
        throw new IllegalStateException("thrown on purpose");
    }

    // The natives live in a library the Java side must load itself: the JVM resolves a native by
    // its JNI name only in libraries loaded this way.
    public static void loadNatives(String path) {
        System.load(path);
    }
}
