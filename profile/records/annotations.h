// The texts that are printed on a sheet or stamped into its images.
#pragma once

#include "profile/records/common.h"

#include <array>

namespace kestra {

// One imprinter, and the events that start and stop it.
struct ProfileAnnotationsSide {
    bool isOnDefault = false;
    // The alias stands for EnumEvent itself, and renumberEvents() finds events by that type. In
    // the step from schema 15 a 13 becomes 14 and a 14 becomes 13; a separate enumeration would be
    // passed over.
    EnumEventsStdAnnotation startAt{NOT_SET};
    EnumEventsStdAnnotation stopAt{NOT_SET};
    EnumEventsStdAnnotation startOnceAt{NOT_SET};
    EnumEventsStdAnnotation stopOnceAt{NOT_SET};
    std::string text = UNDEFINED_TEXT;
    int margin = NOT_SET; // the print position
    // NONE is a valid event and NOT_SET is not, so these two pass isValid() even if nothing sets
    // them, unlike the four events above.
    EnumEventsStdAnnotation startNextAt = EnumEvent::NONE;
    EnumEventsStdAnnotation stopNextAt = EnumEvent::NONE;

    bool operator==(const ProfileAnnotationsSide&) const = default;

    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(isOnDefault);
        KESTRA_FIELD(startAt);
        KESTRA_FIELD(stopAt);
        KESTRA_FIELD(startOnceAt);
        KESTRA_FIELD(stopOnceAt);
        KESTRA_FIELD(text);
        // Both ends are valid, so a margin of exactly MAX_WIDTH passes.
        KESTRA_FIELD(margin, Range{0, MAX_WIDTH});
        KESTRA_FIELD(startNextAt);
        KESTRA_FIELD(stopNextAt);
    }
};

// The stamp in the images of one side, and the events that start and stop it.
struct ProfileAnnotationsBatesStamp {
    bool isOnDefault = false;
    EnumEventsStdAnnotation startAt{NOT_SET};
    EnumEventsStdAnnotation stopAt{NOT_SET};
    EnumEventsStdAnnotation startOnceAt{NOT_SET};
    EnumEventsStdAnnotation stopOnceAt{NOT_SET};
    int unused0 = NOT_SET;
    std::string text = UNDEFINED_TEXT;
    EnumFont font{NOT_SET};
    int density = NOT_SET;
    int fontSize = NOT_SET;
    MyColor color;
    MyColor colorBg;
    EnumReferenceEdge refEdge{NOT_SET};
    EnumRotations rotation{NOT_SET};
    int hori = NOT_SET;
    int verti = NOT_SET;
    // Starts inside its range of 0 to 100, whereas density has to be set before the record is
    // valid.
    int densityBg = 0;
    EnumEventsStdAnnotation startNextAt = EnumEvent::NONE;
    EnumEventsStdAnnotation stopNextAt = EnumEvent::NONE;

    bool operator==(const ProfileAnnotationsBatesStamp&) const = default;

    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(isOnDefault);
        KESTRA_FIELD(startAt);
        KESTRA_FIELD(stopAt);
        KESTRA_FIELD(startOnceAt);
        KESTRA_FIELD(stopOnceAt);
        // Whatever the name says, this field has its place in the text and is checked to be zero
        // or more.
        KESTRA_FIELD(unused0, Range{.min = 0});
        KESTRA_FIELD(text);
        KESTRA_FIELD(font);
        KESTRA_FIELD(density, Range{0, 100});
        KESTRA_FIELD(fontSize, Range{4, 20});
        KESTRA_FIELD(color);
        KESTRA_FIELD(colorBg);
        KESTRA_FIELD(refEdge);
        KESTRA_FIELD(rotation);
        KESTRA_FIELD(hori, Range{0, MAX_WIDTH});
        KESTRA_FIELD(verti, Range{0, MAX_LENGTH});
        KESTRA_FIELD(densityBg, Range{0, 100});
        KESTRA_FIELD(startNextAt);
        KESTRA_FIELD(stopNextAt);
    }
};

// A record around a single text, which gives the leaf the path "annotations.fixedText.text". A
// plain string in its place would change that path, and assignValues() would no longer match the
// two.
struct ProfileFixedText {
    std::string text;

    bool operator==(const ProfileFixedText&) const = default;

    static void fields(auto& self, auto&& visit) { KESTRA_FIELD(text); }
};

struct ProfileAnnotations {
    std::array<ProfileAnnotationsSide, SIDE_COUNT> sides;
    // convertProfile68ToCurrent() puts the factory stamps back here after carrying the rest, so
    // stored stamps do not reach the current layout, while the imprinters in sides do.
    std::array<ProfileAnnotationsBatesStamp, SIDE_COUNT> bates;
    ProfileFixedText fixedText;

    bool operator==(const ProfileAnnotations&) const = default;

    static void fields(auto& self, auto&& visit) {
        // Arrays are visited by index, so both imprinters come before the first stamp, with paths
        // such as "annotations.sides[1].margin".
        KESTRA_FIELD(sides);
        KESTRA_FIELD(bates);
        KESTRA_FIELD(fixedText);
    }
};

} // namespace kestra
