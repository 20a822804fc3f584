// The app's activity as the native side sees it: the screen-name report.
package com.rougeline.app;

import com.rougeline.testing.JavaCalls;

public final class AppActivity {
    private AppActivity() {}

    public static void Screen_View_Name(String name) {
        JavaCalls.record("Screen_View_Name " + name);
    }
}
