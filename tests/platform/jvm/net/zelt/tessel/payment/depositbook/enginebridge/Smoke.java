package net.zelt.tessel.payment.depositbook.enginebridge;

import net.zelt.tessel.payment.depositbook.FixedTermBalance;
import net.zelt.tessel.payment.depositbook.Transaction;

class QueryBalanceListener { native void nativeOnSuccess(long c, long f, long t); native void nativeOnFailure(int c, String m); }
class QueryBalanceListListener {
    native void nativeOnSuccess(long unused, FixedTermBalance[] list, boolean hasMore, int offset, int limit);
    native void nativeOnFailure(int c, String m);
}
class QueryHistoryListener {
    native void nativeOnSuccess(Transaction[] list, boolean hasMore, int offset, int limit);
    native void nativeOnFailure(int c, String m);
}

public final class Smoke {
    public static int run() {
        new QueryBalanceListener().nativeOnSuccess(1L << 32, 2L, 3L);
        new QueryBalanceListener().nativeOnFailure(1, null);
        new QueryBalanceListListener().nativeOnSuccess(0L, new FixedTermBalance[] {new FixedTermBalance()}, true, 0, 20);
        new QueryBalanceListListener().nativeOnFailure(2, "m");
        new QueryHistoryListener().nativeOnSuccess(new Transaction[] {new Transaction()}, false, 0, 20);
        new QueryHistoryListener().nativeOnSuccess(new Transaction[] {null}, false, 0, 20);
        new QueryHistoryListener().nativeOnFailure(3, "m");
        return 6;
    }
}
