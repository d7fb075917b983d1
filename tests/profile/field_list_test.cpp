// A member that its record's field list leaves out is neither read nor written nor range-checked: it silently drops
// out of the text. So every record names all its members, except the layouts listed below.
#include "profile/conversion/layouts.h"
#include "profile/scanner_description.h"

#include <gmock/gmock.h>

#include <concepts>
#include <type_traits>

namespace kestra::test {
namespace {

// Stands for a value of any type, so that a brace-init of a record accepts as many of these as it has members.
struct AnyMember {
    template <class T>
    operator T() const;
};

template <class T, class... Initialisers>
constexpr size_t memberCount() {
    if constexpr (requires { T{Initialisers{}..., AnyMember{}}; })
        return memberCount<T, Initialisers..., AnyMember>();
    else
        return sizeof...(Initialisers);
}

// Layouts of older schemas that derive from a current record: they borrow its members and have only those items that
// their field lists name. The current records themselves are checked in full.
template <class T>
constexpr bool BORROWS_MEMBERS = false;
template <class T, size_t N>
constexpr bool BORROWS_MEMBERS<FirstFields<T, N>> = true;
template <class EraseFilter>
constexpr bool BORROWS_MEMBERS<StoredFilterSettings<EraseFilter>> = true;
template <>
constexpr bool BORROWS_MEMBERS<ProfileCounter15> = true;
template <>
constexpr bool BORROWS_MEMBERS<ProfileStreamBlankPageDetection15> = true;
template <std::derived_from<StoredScanner> T>
constexpr bool BORROWS_MEMBERS<T> = true;
template <std::derived_from<StoredPaper> T>
constexpr bool BORROWS_MEMBERS<T> = true;

// Adds the path of each record in T, and of T itself, whose field list leaves out a member.
template <class T>
void findOmissions(const std::string& path, std::vector<std::string>& omissions) {
    if constexpr (Record<T>) {
        T record{};
        size_t listed = 0;
        T::fields(record, [&]<class Field>(const char* name, Field&, Range) {
            ++listed;
            findOmissions<Field>(path + '.' + name, omissions);
        });
        if constexpr (!BORROWS_MEMBERS<T>) {
            static_assert(std::is_aggregate_v<T>, "only an aggregate's members can be counted");
            if (listed != memberCount<T>())
                omissions.push_back(path + " lists " + std::to_string(listed) + " of its " +
                                    std::to_string(memberCount<T>()) + " members");
        }
    } else if constexpr (!Leaf<T>) {
        findOmissions<typename T::value_type>(path + "[]", omissions);
    }
}

template <class T>
std::vector<std::string> omissionsIn(const std::string& name) {
    std::vector<std::string> omissions;
    findOmissions<T>(name, omissions);
    return omissions;
}

TEST(FieldLists, NameEveryMember) {
    const std::vector<std::string> byRoot[] = {
        omissionsIn<ProfileData>("ProfileData"),           omissionsIn<VersionConfig>("VersionConfig"),
        omissionsIn<ServiceParamData>("ServiceParamData"), omissionsIn<ProfileData15>("ProfileData15"),
        omissionsIn<ProfileData40>("ProfileData40"),       omissionsIn<ProfileData48>("ProfileData48"),
        omissionsIn<ProfileData55>("ProfileData55"),       omissionsIn<ProfileData59>("ProfileData59"),
        omissionsIn<ProfileData66>("ProfileData66"),       omissionsIn<ProfileData68>("ProfileData68"),
    };
    for (const auto& omissions : byRoot)
        EXPECT_THAT(omissions, testing::IsEmpty());
}

struct Forgotten {
    int listed = 0;
    std::string forgotten;

    static void fields(auto& self, auto&& visit) { KESTRA_FIELD(listed); }
};

struct Holder {
    MyColor color;
    std::array<Forgotten, 2> inArray;
    Forgotten inRecord;

    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(color);
        KESTRA_FIELD(inArray);
        KESTRA_FIELD(inRecord);
    }
};

TEST(FieldLists, AnOmissionIsFoundAtAnyDepth) {
    EXPECT_THAT(omissionsIn<Holder>("Holder"), testing::ElementsAre("Holder.inArray[] lists 1 of its 2 members",
                                                                    "Holder.inRecord lists 1 of its 2 members"));
}

} // namespace
} // namespace kestra::test
