package net.zelt.tessel.payment.depositbook;

public final class Transaction {
    public int getType() { return 1; }
    public String getDate() { return "2015-01-01"; }
    public String getReason() { return "buy"; }
    public long getCharge() { return 100L; }
    public long getFree() { return 5L; }
    public double getPrice() { return 120.0; }
    public String getChargeExpirationDate() { return null; }
    public String getFreeExpirationDate() { return null; }
    public String getFormattedPrice() { return "JPY120"; }
}
