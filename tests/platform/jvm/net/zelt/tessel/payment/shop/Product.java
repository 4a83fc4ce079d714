package net.zelt.tessel.payment.shop;

// A product with the getters the game reads from a product list.
public final class Product {
    public String getId() { return "voz_100"; }
    public String getName() { return "Voz"; }
    public double getPrice() { return 120.0; }
    public String getDescription() { return ""; }
    public String getThumbnailUrl() { return ""; }
    public long getCharge() { return 100L; }
    public long getFree() { return 0L; }
    public long getBonus() { return 5L; }
    public long getTotalAmount() { return 105L; }
    public int getCampaignType() { return 0; }
    public String getDefaultId() { return "voz_100"; }
    public double getDefaultPrice() { return 120.0; }
    public long getIncreaseGem() { return 0L; }
    public int getCampaignMode() { return 0; }
    public int getPriority() { return 1; }
    public int getConsumable() { return 1; }
    public String getStartDatetime() { return null; }
    public String getEndDatetime() { return null; }
    public String getFormattedPrice() { return "JPY120"; }
    public String getCountryCode() { return "JP"; }
    public String getCurrencyCode() { return "JPY"; }
    public String getLimitedDatetime() { return null; }
    public int getLimitedCount() { return 0; }
    @Override public String toString() { return "{\"id\":\"voz_100\"}"; }
}
