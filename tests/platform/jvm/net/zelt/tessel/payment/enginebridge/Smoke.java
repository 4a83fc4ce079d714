package net.zelt.tessel.payment.enginebridge;

class AuthorizeListener { native void nativeOnSuccess(); native void nativeOnFailure(int c, String m); }
class QueryXuidListener { native void nativeOnSuccess(String x, String a); native void nativeOnFailure(int c, String m); }
class RegisterXuidListener { native void nativeOnSuccess(); native void nativeOnFailure(int c, String m); }
class VerifyAgeListener { native void nativeOnSuccess(int g, String d, double l); native void nativeOnFailure(int c, String m); }
class RegisterAgeListener { native void nativeOnSuccess(); native void nativeOnFailure(int c, String m); }
class LiftLimitListener { native void nativeOnSuccess(); native void nativeOnFailure(int c, String m); }
class RequestMigrationCodeListener { native void nativeOnSuccess(String code); native void nativeOnFailure(int c, String m); }
class RegisterMigrationPasswordListener { native void nativeOnSuccess(); native void nativeOnFailure(int c, String m); }
class VerifyMigrationCodeListener {
    native void nativeOnSuccess(String t, String u, String x, long c, long f, long a);
    native void nativeOnFailure(int c, String m);
}
class RegisterMigrationUserAccountListener { native void nativeOnSuccess(); native void nativeOnFailure(int c, String m); }
class VerifyMigrationUserAccountListener {
    native void nativeOnSuccess(String t, String u, String x, long c, long f, long a);
    native void nativeOnFailure(int c, String m);
}
class RequestMigrationListener { native void nativeOnSuccess(); native void nativeOnFailure(int c, String m); }

// Calls every native callback of the payment listeners once; returns how many.
public final class Smoke {
    public static int run() {
        new AuthorizeListener().nativeOnSuccess();
        new AuthorizeListener().nativeOnFailure(1, null);
        new QueryXuidListener().nativeOnSuccess("x", null);
        new QueryXuidListener().nativeOnFailure(2, "m");
        new RegisterXuidListener().nativeOnSuccess();
        new RegisterXuidListener().nativeOnFailure(3, "m");
        new VerifyAgeListener().nativeOnSuccess(3, "2000-01-01", 0.0);
        new VerifyAgeListener().nativeOnFailure(4, "m");
        new RegisterAgeListener().nativeOnSuccess();
        new RegisterAgeListener().nativeOnFailure(5, "m");
        new LiftLimitListener().nativeOnSuccess();
        new LiftLimitListener().nativeOnFailure(6, "m");
        new RequestMigrationCodeListener().nativeOnSuccess("CODE");
        new RequestMigrationCodeListener().nativeOnFailure(7, "m");
        new RegisterMigrationPasswordListener().nativeOnSuccess();
        new RegisterMigrationPasswordListener().nativeOnFailure(8, "m");
        new VerifyMigrationCodeListener().nativeOnSuccess("t", "u", "x", 1L << 33, 2L, 3L);
        new VerifyMigrationCodeListener().nativeOnFailure(9, "m");
        new RegisterMigrationUserAccountListener().nativeOnSuccess();
        new RegisterMigrationUserAccountListener().nativeOnFailure(10, "m");
        new VerifyMigrationUserAccountListener().nativeOnSuccess("t", "u", "x", 1L, 2L, 3L);
        new VerifyMigrationUserAccountListener().nativeOnFailure(11, "m");
        new RequestMigrationListener().nativeOnSuccess();
        new RequestMigrationListener().nativeOnFailure(12, "m");
        return 24;
    }
}
