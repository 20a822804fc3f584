// The rewarded-ad class: its three natives tell the game how a rewarded ad went. The fire*
// methods stand in for the SDK's call-backs, on the calling thread or on a thread of their own.
package com.rougeline.ads;

import java.util.ArrayList;
import java.util.List;

public final class PelorinRewardedAdmob {
    private static final List<Thread> threads = new ArrayList<>();

    private PelorinRewardedAdmob() {}

    public static native void PelorinOnRewardADLoaded();

    public static native void PelorinOnRewardAdFailedToLoad();

    public static native void PelorinOnUserEarnedReward();

    public static void fireLoaded() {
        PelorinOnRewardADLoaded();
    }

    public static void fireFailed() {
        PelorinOnRewardAdFailedToLoad();
    }

    public static void fireEarned() {
        PelorinOnUserEarnedReward();
    }

    // Pays `times` rewards from a new Java thread and returns at once; joinThreads waits for it.
    public static void fireEarnedOnThread(int times) {
        Thread t = new Thread(() -> {
            for (int i = 0; i < times; i++) {
                PelorinOnUserEarnedReward();
            }
        }, "rewarded-ad");
        synchronized (threads) {
            threads.add(t);
        }
        t.start();
    }

    public static void joinThreads() throws InterruptedException {
        List<Thread> started;
        synchronized (threads) {
            started = new ArrayList<>(threads);
            threads.clear();
        }
        for (Thread t : started) {
            t.join();
        }
    }
}
