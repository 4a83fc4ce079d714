package smoke;

import jp.zelt.orvanthe.orvanthe;
import jp.zelt.orvanthe.qrzvideo;

// Loads the game library as the activity does and calls every native callback once: a missing
// or misspelt export ends in UnsatisfiedLinkError and a non-zero exit.
public final class Main {
    public static void main(String[] args) {
        System.load(args[0]);
        int calls = 0;
        if (orvanthe.nativeIsBattle())
            throw new AssertionError("no scene is running");
        if (orvanthe.nativeIsPopup())
            throw new AssertionError("no popup is open");
        orvanthe.nativeClosePopup();
        orvanthe.nativeOnWebViewClose();
        orvanthe.nativeResultSendMessage();
        orvanthe.nativePause();
        orvanthe.nativeResume();
        orvanthe.nativeLowMemeory();
        orvanthe.nativeBuyFail(5);
        orvanthe.nativeBuySuccess("voz_100", null, "info");
        qrzvideo.nativeVideoCallback();
        calls += 11;
        calls += net.zelt.tessel.payment.enginebridge.Smoke.run();
        calls += net.zelt.tessel.payment.shop.enginebridge.Smoke.run();
        calls += net.zelt.tessel.payment.depositbook.enginebridge.Smoke.run();
        calls += net.zelt.tessel.moderation.enginebridge.Smoke.run();
        System.out.println("SMOKE OK " + calls);
    }
}
