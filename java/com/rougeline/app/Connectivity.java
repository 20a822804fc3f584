// The app's connectivity check.
package com.rougeline.app;

import com.rougeline.testing.JavaCalls;

public final class Connectivity {
    private Connectivity() {}

    public static boolean isConnectedToInternet() {
        JavaCalls.record("isConnectedToInternet");
        return JavaCalls.connected();
    }
}
