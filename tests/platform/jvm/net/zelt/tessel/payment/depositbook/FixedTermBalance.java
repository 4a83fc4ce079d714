package net.zelt.tessel.payment.depositbook;

public final class FixedTermBalance {
    public long getCharge() { return 1L; }
    public long getFree() { return 2L; }
    public long getTotalAmount() { return 3L; }
    public String getChargeExpirationDate() { return "2015-02-01"; }
    public String getFreeExpirationDate() { return null; }
}
