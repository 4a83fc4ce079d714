#pragma once

#include <array>
#include <string>

// Addresses and credentials of the deployment, read once at start from a JSON file that the host
// names (default: "deployment.json" in the package root). The values are secrets: they are never
// logged, shown or written to the settings store.
class kvDeploymentConfig {
public:
    struct CredentialSet {
        std::array<std::string, 4> values; // the second one is the request-signing key
    };
    struct ServicePair {
        std::string id;
        std::string key;
    };

    static kvDeploymentConfig* instance();

    // Where the file is read from; the host calls this before the library starts.
    static void setFilePath(const std::string& path);
    static const std::string& getFilePath();
    static constexpr const char* kDefaultFileName = "deployment.json";

    // Reads the file; a missing or malformed file leaves every value empty and returns false.
    bool load();
    bool isLoaded() const { return loaded_; }

    const std::string& getServerBase() const { return serverBase_; }
    // The product's social-media page and the application's store page ("" when not given).
    const std::string& getSocialPage() const { return socialPage_; }
    const std::string& getStorePage() const { return storePage_; }
    // The item shop's terms page ("shopTermsPage"); empty when the file names none.
    const std::string& getShopTermsPage() const { return shopTermsPage_; }
    // The terms page, the help desk's form base and the support mail address ("" when not given).
    const std::string& getTermsPage() const { return termsPage_; }
    const std::string& getHelpDeskBase() const { return helpDeskBase_; }
    const std::string& getSupportMail() const { return supportMail_; }
    // The game's tips page and its video channel page, opened from the home screen ("" when not given).
    const std::string& getTipsPage() const { return tipsPage_; }
    const std::string& getVideoPage() const { return videoPage_; }
    // The help site's FAQ page, the licence page and the community page ("" when not given).
    const std::string& getFaqPage() const { return faqPage_; }
    const std::string& getLicensePage() const { return licensePage_; }
    const std::string& getCommunityPage() const { return communityPage_; }
    // "ORIGIN", "QA" or "DEV"; null for any other name.
    const CredentialSet* getCredentialSet(const std::string& name) const;
    // 0 or 1; null otherwise.
    const ServicePair* getServicePair(int index) const;

private:
    kvDeploymentConfig() = default;
    void clear();

    bool loaded_ = false;
    std::string serverBase_;
    std::string socialPage_;
    std::string storePage_;
    std::string shopTermsPage_;
    std::string termsPage_;
    std::string helpDeskBase_;
    std::string supportMail_;
    std::string tipsPage_;
    std::string videoPage_;
    std::string faqPage_;
    std::string licensePage_;
    std::string communityPage_;
    CredentialSet origin_, qa_, dev_;
    std::array<ServicePair, 2> pairs_;
};
