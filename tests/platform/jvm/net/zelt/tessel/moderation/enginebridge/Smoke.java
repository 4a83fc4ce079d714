package net.zelt.tessel.moderation.enginebridge;

class AuthorizeListener { native void nativeOnSuccess(); native void nativeOnFailure(int c, String m); }
class QueryXuidListener { native void nativeOnSuccess(String x, String a); native void nativeOnFailure(int c, String m); }
class RegisterXuidListener { native void nativeOnSuccess(); native void nativeOnFailure(int c, String m); }
class QueryKeywordListListener { native void nativeOnSuccess(); native void nativeOnFailure(int c, String m); }
class FilterListener { native void nativeOnCompleted(int result); }

public final class Smoke {
    public static int run() {
        new AuthorizeListener().nativeOnSuccess();
        new AuthorizeListener().nativeOnFailure(1, null);
        new QueryXuidListener().nativeOnSuccess(null, "a");
        new QueryXuidListener().nativeOnFailure(2, "m");
        new RegisterXuidListener().nativeOnSuccess();
        new RegisterXuidListener().nativeOnFailure(3, "m");
        new QueryKeywordListListener().nativeOnSuccess();
        new QueryKeywordListListener().nativeOnFailure(4, "m");
        new FilterListener().nativeOnCompleted(2);
        return 9;
    }
}
