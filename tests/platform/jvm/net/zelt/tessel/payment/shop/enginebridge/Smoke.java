package net.zelt.tessel.payment.shop.enginebridge;

import net.zelt.tessel.payment.shop.Product;

class QueryProductListListener { native void nativeOnSuccess(int w, Product[] p); native void nativeOnFailure(int c, String m); }
class QueryOrderListener {
    native void nativeOnSuccess(String purchase, String product);
    native void nativeOnSuccessNeedsCaution(String purchase, String product);
    native void nativeOnFailure(int c, String m);
}
class QueryUnfinishedOrderListener {
    native void nativeOnSuccess(String a, String b, String c, String d);
    native void nativeOnFailure(int c, String m);
}
class SubmitListener { native void nativeOnSuccess(); native void nativeOnFailure(int c, String m); }
class RestorePurchaseTransactionListener { native void nativeOnSuccess(); native void nativeOnFailure(int c, String m); }
class ConfirmPurchaseTransactionListener { native void nativeOnSuccess(int v); native void nativeOnFailure(int c, String m); }
class QueryCountryListener { native void nativeOnSuccess(String c); native void nativeOnFailure(int c, String m); }

public final class Smoke {
    public static int run() {
        new QueryProductListListener().nativeOnSuccess(1, new Product[] {new Product(), new Product()});
        new QueryProductListListener().nativeOnSuccess(0, new Product[0]);
        new QueryProductListListener().nativeOnFailure(1, "m");
        new QueryOrderListener().nativeOnSuccess("P1", "voz_100");
        new QueryOrderListener().nativeOnSuccessNeedsCaution("P1", null);
        new QueryOrderListener().nativeOnFailure(2, "m");
        new QueryUnfinishedOrderListener().nativeOnSuccess("P1", "voz_100", "r", "s");
        new QueryUnfinishedOrderListener().nativeOnFailure(3, "m");
        new SubmitListener().nativeOnSuccess();
        new SubmitListener().nativeOnFailure(4, "m");
        new RestorePurchaseTransactionListener().nativeOnSuccess();
        new RestorePurchaseTransactionListener().nativeOnFailure(5, "m");
        new ConfirmPurchaseTransactionListener().nativeOnSuccess(1);
        new ConfirmPurchaseTransactionListener().nativeOnFailure(6, "m");
        new QueryCountryListener().nativeOnSuccess("JP");
        new QueryCountryListener().nativeOnFailure(7, "m");
        return 15;
    }
}
