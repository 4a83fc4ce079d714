package jp.zelt.orvanthe;

public final class qrzvideo {
    public static native void nativeVideoCallback();
}
