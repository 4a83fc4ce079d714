package jp.zelt.orvanthe;

// The activity's native callbacks, as the game library exports them.
public final class orvanthe {
    public static native void nativeBuySuccess(String code, String data, String info);
    public static native void nativeBuyFail(int code);
    public static native void nativeResultSendMessage();
    public static native void nativeOnWebViewClose();
    public static native boolean nativeIsBattle();
    public static native boolean nativeIsPopup();
    public static native void nativeClosePopup();
    public static native void nativePause();
    public static native void nativeResume();
    public static native void nativeLowMemeory();

}
