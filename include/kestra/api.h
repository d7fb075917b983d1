/*
 * The Kestra scanner API (KesApi.dll).
 *
 * Load KesApi.dll and look the functions up by their plain names; they use the C calling convention. Unless its
 * comment says otherwise, a function returns ERR_NOERROR or another result code of this header, and
 * ERR_NOT_CONNECTED while no scanner is connected. Texts are in the process's code page.
 *
 * Ownership. The texts returned through a char**, the arguments of the image and control callbacks, and the text
 * given to SetScannerSetup come from VirtualAlloc and belong to their receiver, who releases them with
 * VirtualFree(buffer, 0, MEM_RELEASE). Every other argument stays the caller's.
 *
 * Threads. Any thread may call. A function marked "waits" sends a command and blocks until the scanner has answered,
 * for 10 s at most unless noted. Such calls take turns, and are held back for up to 10 s by a pending edit. The image
 * callback may call one. The control callback must not, because it may be running on the very thread that reads the
 * answers; the command is then not sent, and the result is ERR_SEQUENCE_ERROR. So it is when either callback tries to
 * connect or disconnect. The log callback must not call the library at all.
 *
 * Unloading the library ends a connection without a word to the scanner or the callbacks. While the process exits,
 * every function returns at once and does nothing.
 */
#ifndef KESTRA_API_H
#define KESTRA_API_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Result codes ---- */

enum {
    ERR_NOERROR = 0,

    /* Results of the USB transport. ScannerConnect passes on 20 to 23, 30 and 44. */
    ERR_USB_DRIVER = 20,       /* USB cannot be used on this machine */
    ERR_NO_DEVICE = 21,        /* no device is attached */
    ERR_VID_PID = 22,          /* none of the attached devices is the scanner */
    ERR_ENDPOINTS = 23,        /* the device's endpoints are not a scanner's */
    ERR_DEVICE_CLOSED = 24,    /* no device is open */
    ERR_XFERIN_THREAD = 30,    /* the receive thread cannot be started */
    ERR_WRONG_OBJ_PTR = 40,    /* the object to send is null */
    ERR_WRONG_OBJ_KESSID = 41, /* the object to send lacks the magic */
    ERR_WRONG_OBJ_LEN = 42,    /* the object to send has an impossible length */
    ERR_XFEROUT_TIMEOUT = 43,  /* the scanner did not take the object */
    ERR_WRONG_CB_PTR = 44,     /* a callback is null */

    /* Faults on the wire. They are never results: they arrive as the value of a CTYPE_ERROR message. */
    ERR_BEGINDATAXFER = 50, /* reads cannot be queued, as when the cable has been pulled */
    ERR_DO_MORE_DATA_THAN_KESLEN = 51,
    ERR_DO_WRONG_KESLEN = 52,
    ERR_DO_WRONG_KESSID = 53,
    ERR_DO_TIMEOUT = 54,
    ERR_PACKET_LARGER_THAN_KESLEN = 55,
    ERR_UNEXPECTED_SHORT_PACKET = 56,
    ERR_CRC_MISMATCH = 57,
    ERR_ENDPOINT_HALTED = 58,

    /* The API's own. */
    ERR_KESUSB = 201,           /* KesUsb.dll cannot be loaded */
    ERR_KESUSB_FUNC_MISS = 202, /* KesUsb.dll lacks an export */
    ERR_KESUI_FUNC_MISS = 204,  /* KesUI.dll lacks an export, or is needed and not there */
    ERR_CB_THREAD = 210,        /* a worker thread cannot be started */
    ERR_NOT_CONNECTED = 220,
    ERR_SEQUENCE_ERROR = 231,   /* there is no answer to take, an edit is pending, or the call is out of place */
    ERR_TIMEOUT = 232,          /* the scanner did not answer */
    ERR_ANSWER = 233,           /* the scanner refused without a known code, or its answer is unreadable */
    ERR_VERSION_MISMATCH = 240, /* the profile, or the schemas of client, API and scanner, do not fit */
    ERR_NOT_ALLOWED = 250,      /* ScannerConnect was given no schema, so profiles cannot be exchanged */
    ERR_ARGUMENT = 251,         /* an argument is null or out of range, or names an unfit file */
    ERR_ICC_CONVERSION = 260,   /* never returned: the failure is logged, and the image delivered as it came */

    /* The scanner's refusals. */
    ERR_SCANNER_NOTCONNECTED = 500,
    ERR_SCANNER_NOCONFIG = 501,
    ERR_SCANNER_NOTREADY = 502,
    ERR_SCANNER_CONNECTED = 503,
    ERR_SCANNER_INVALIDCONFIG = 504,
    ERR_SCANNER_OUTDATEDPC = 505,
    ERR_SCANNER_OUTDATEDSCANNER = 506,
    ERR_SCANNER_NOSCHEMA = 507,
    ERR_SCANNER_NOTIDLE = 508,
    ERR_SCANNER_ISSCANNING = 509,
    ERR_SCANNER_NOTSCANNING = 510,
    ERR_SCANNER_ERRORACTIVE = 511, /* until the operator has cleared the error at the device */
    ERR_SCANNER_EDITING = 512,
    ERR_SCANNER_LAST = 513
};

/* ---- Control messages ---- */

enum {
    KES_STATE_OFFLINE = 0,
    KES_STATE_READY = 1,
    KES_STATE_NOT_READY = 2,
    KES_STATE_SCANNING = 4 /* also while images are still on their way to the application */
};

enum {
    CTYPE_ERROR = 1,             /* value: a fault on the wire, 50 to 58; an image may have been lost */
    CTYPE_SETUPLIST = 10,        /* text: the name of a profile */
    CTYPE_SETUPLIST_END = 11,    /* text: the name of the last profile */
    CTYPE_SETUP = 15,            /* never sent */
    CTYPE_STATUS = 20,           /* value: the new KES_STATE_; text: its name; changes come in order */
    CTYPE_CONFIG_DONE = 25,      /* text: the edited profile or its name, empty without a change; value: its length */
    CTYPE_CONFIG_ERROR = 26,     /* value: the refusal, or ERR_ANSWER for an unreadable or overlong result */
    CTYPE_FEEDER = 30,           /* value: 0 when the feeder is empty */
    CTYPE_FEEDER_NEXT = 31,      /* value: 0 when the next feeder is empty */
    CTYPE_FEEDER_SIDE = 32,      /* value: 0 left, otherwise right */
    CTYPE_COMMAND_CTRLAPP = 100, /* text: a reply that the API does not know; value: its length */
    CTYPE_COMMAND_SWITCH = 200,  /* never sent */
    CTYPE_TRANSFER_BEGIN = 350,  /* value: the bytes of a file transfer */
    CTYPE_TRANSFER_DATA = 351,   /* value: the bytes of one chunk */
    CTYPE_TRANSFER_ACK = 352,

    /* value: the sequence id of the sheet; text: the scanner's detailed error number */
    CTYPE_SCANERROR_UNKNOWN = 600,
    CTYPE_SCANERROR_INTERLOCK = 601,
    CTYPE_SCANERROR_PAPERINSIDE = 602,
    CTYPE_SCANERROR_PAPERJAM = 603,
    CTYPE_SCANERROR_DOUBLEFEED = 604
};

enum { KES_TEXT_SIZE = 16384 };

typedef struct ScannerControl_t {
    uint32_t type; /* a CTYPE_ */
    uint32_t value;
    char text[KES_TEXT_SIZE];
} ScannerControl_t;

/* ---- Images ---- */

enum { KES_IP_SIDE_FRONT = 0, KES_IP_SIDE_BACK = 1 };
enum { KES_IP_STREAM_COLOR = 0, KES_IP_STREAM_GRAY = 1, KES_IP_STREAM_BITONAL = 2 };
enum { KES_IP_FILEFORMAT_TIFF = 0, KES_IP_FILEFORMAT_BMP = 2, KES_IP_FILEFORMAT_JPEG = 4 };
enum { KES_IP_COMPRESSION_NONE = 0, KES_IP_COMPRESSION_GROUP4 = 5, KES_IP_COMPRESSION_JPEG = 6 };

/* These records are the scanner's own bytes: fields are unaligned, and a text that fills its field has no NUL. */
#pragma pack(push, 1)

typedef struct PrintedText_t {
    int32_t printed; /* 0 when nothing was printed */
    char text[4096];
} PrintedText_t;

typedef struct ImageProperties_t {
    uint32_t stream; /* a KES_IP_STREAM_; the back side's may come as 3 to 5 */
    uint32_t side;   /* KES_IP_SIDE_FRONT; any other value is the back */
    uint64_t seqId;  /* the same for all images of one sheet */
    int64_t counter[4];
    char date[9];  /* YYYYMMDD */
    char time[10]; /* hhmmssmmm */
    int32_t scanResolution;
    int32_t inputHopper;
    int32_t outputHopper;
    uint8_t reserved1[4096];

    int32_t resolution; /* dots per inch */
    int32_t lines;      /* negative for a top-down BMP */
    int32_t bytesPerLine;
    int32_t pixelsPerLine;
    int32_t bitsPerPixel; /* 1, 8 or 24 */
    uint32_t size;        /* bytes of the image file */
    int32_t fileformat;   /* a KES_IP_FILEFORMAT_ */
    int32_t compression;  /* a KES_IP_COMPRESSION_ */
    int32_t snip;         /* the image is a section of the page */
    uint8_t reserved2[4096];

    int32_t autoRotation;
    int32_t colorType;
    uint8_t reserved3[4];
    int32_t barcodeType; /* 0 none, 1 Code 128, 2 interleaved 2 of 5, 3 Code 39 */
    char barcodeText[17];
    int32_t patchCode;     /* 0 none, 1 patch T, 2 patch 2, 3 patch 3, 4 patch 1, 5 patch 4, 6 patch 6 */
    int32_t doubleFeed;    /* 1 for a double feed */
    int32_t deleteFlag[3]; /* the first is 1 or 2 for a blank page; the others come from colour detection */
    int32_t footSwitch;
    int32_t integrity; /* 1 to 3 when the integrity check failed */
    int32_t integrityValue[2];
    int32_t barcode2DType; /* 0 none, 1 QR code */
    char barcode2DText[4080];
    PrintedText_t imprinter[2]; /* front, back */
    PrintedText_t stamp;
    char fixedText[4096];
    uint8_t reserved4[2048];
} ImageProperties_t;

typedef struct ImageInfo_t {
    uint32_t reserved;
    uint32_t length;      /* bytes of this block as the scanner sent it */
    uint32_t imageOffset; /* where the image followed the block on the wire */
    ImageProperties_t imageproperties;
} ImageInfo_t;

#pragma pack(pop)

/* ---- Callbacks and configuration ---- */

/* Gets one finished line, from any thread and from several at once. The text stays the library's. */
typedef void (*LogCallback_t)(const char* text);

/* Runs on one of the library's threads, or inside a call that connects, disconnects or sends a file. */
typedef void (*ControlCallback_t)(ScannerControl_t* message);

/*
 * Gets the images one at a time, in the order of scanning, on a thread of their own: it may block. `image`
 * is a whole BMP, TIFF or JPEG file, or null when the scanner sent the properties alone.
 */
typedef void (*ImageCallback_t)(ImageInfo_t* info, unsigned char* image);

typedef struct ApiConfig_t {
    LogCallback_t logCallback; /* null for no log */
    uint32_t apilevel;         /* 0 silent, 1 operations and errors, 2 replies, 3 every detail */
    uint32_t usblevel;         /* the same for the transport */
    uint32_t apiqueue;         /* waiting images at which the scanner is braked: 0 means 8, and 512 is the most */
} ApiConfig_t;

/* Takes a copy of the block, at any time, and writes the effective `apiqueue` back into it. */
uint32_t Config_KesApi(ApiConfig_t* config);

/* Register the application's callbacks, at any time; null removes one. */
uint32_t SetCB_ScannerControlCB(ControlCallback_t callback);
uint32_t SetCB_ImageCB(ImageCallback_t callback);

/* The API's version, and the transport's while connected. Needs no connection. */
uint32_t GetApiVersion(char** text);

/* ---- Connection ---- */

/* The profile schemas of this release. */
enum { KES_SCHEMA_CURRENT = 158, KES_SCHEMA_OLDEST = 69 };

/*
 * Ends any earlier connection, opens the scanner for a client that reads profiles of these schemas, and sets its clock.
 * Waits. A failure leaves no connection, unless only the clock could not be set; GetScannerState tells which.
 */
uint32_t ScannerConnect(const char* client, int32_t highestSchema, int32_t lowestSchema);

/*
 * Ends the connection whatever the scanner answers, and drops undelivered images. Waits, also for a running callback.
 * A call that is still waiting on another thread gets 10 s more, and then returns ERR_NOT_CONNECTED.
 */
uint32_t ScannerDisconnect(void);

/* ---- Scanning. All of these wait. ---- */

uint32_t SetReady(uint32_t ready);
uint32_t SetNumberOfSheets(uint32_t sheets); /* 0: until the feeder is empty */
uint32_t ScanStart(void);
uint32_t ScanStop(void);     /* waits without a time limit, unless the cable is pulled */
uint32_t ScanBreak(void);    /* holds the scanner and the delivery of images ... */
uint32_t ScanContinue(void); /* ... until this */

uint32_t SwitchFeeder(uint32_t position); /* 0 the other one, 1 right, 2 left */
uint32_t SwitchOutput(uint32_t position); /* 0 the other one, 1 down, 2 up */
uint32_t SwitchRear(uint32_t position);   /* 0 the other one, 1 rear, 2 front */

/* ---- Status. These return values, not result codes; they never block and need no connection. ---- */

uint32_t GetScannerState(void); /* the KES_STATE_ last reported */
uint32_t ImagesInFifo(void);    /* received and not yet delivered, the one in the callback included */
uint32_t ImagesAvailable(void); /* those, and the ones that the scanner has announced */
uint32_t GetFeederLoaded(void);
uint32_t GetFeederNextLoaded(void);
uint32_t GetFeederSide(void); /* 0 left, otherwise right */
uint32_t IsIccFront(void);    /* 1 when the scanner has a colour profile for the side */
uint32_t IsIccBack(void);
uint32_t GetIsLocalSelected(void); /* 1 while the profile in effect came from a file on this machine */

/* ---- The scanner's description of itself. All of these wait; the caller releases the text. ---- */

uint32_t GetScannerVersion(char** text);
uint32_t GetScannerVersionConfig(char** text);
uint32_t GetScannerServiceParam(char** text);
uint32_t GetCurrentUser(char** text);

/* ---- Profiles. All of these wait; the caller releases a returned text. ---- */

/*
 * The library converts colours as the profile asks that it has last sent or read, so call this after connecting and
 * after selecting one of the scanner's profiles.
 */
uint32_t GetScannerSetup(char** profile);
uint32_t GetScannerSetupDefault(char** profile);

/* Sends a profile of any schema. The text must come from VirtualAlloc; it is the library's whatever the result. */
uint32_t SetScannerSetup(char* profile);

/* Sets counter 0 to 3 in the scanner, and in the selected local profile's file. */
uint32_t SetCounter(uint32_t index, uint32_t value);

/* Reports the scanner's profiles and then the local ones as CTYPE_SETUPLIST messages before it returns. */
uint32_t GetScannerSetupList(void);

/* The scanner's own profiles, as the text (("first","second")). */
uint32_t GetScannerSetupListSync(char** list);

/* The name of the profile in effect. It waits only while unknown, and misses a selection among the scanner's. */
uint32_t GetScannerSetupRemoteName(char** name);

uint32_t SelectScannerSetup(const char* name);     /* a local profile, or else one of the scanner's */
uint32_t SelectScannerOnlySetup(const char* name); /* one of the scanner's */

/* ---- Editing the profile ---- */

/*
 * Lets the operator edit at the scanner and waits without a time limit. The caller releases the text. Without a
 * connection the result is ERR_NOT_ALLOWED.
 */
uint32_t ScannerOpenUI(char** profile);

/*
 * Begins an edit at the scanner or, with `local`, in the settings library KesUI.dll, to which a, b and c are passed.
 * The edit ends with CTYPE_CONFIG_DONE or CTYPE_CONFIG_ERROR. Neither function waits.
 */
uint32_t OpenUIAsync(bool local, void* a, void* b, void* c);
uint32_t CloseUI(bool local, void* a, void* b, void* c);

/* ---- For a settings library ---- */

/* Hands the edited profile, or null for no change, to the application. The text stays the caller's. */
void ProfileUI(const char* profile);

/*
 * A second pair of callbacks, and the switch between the application's pair and this one, at any time. When KesUI.dll
 * is unloaded at the end of a connection, the second pair is forgotten and the application's becomes active.
 */
uint32_t SetCB_UIControlCB(ControlCallback_t callback);
uint32_t SetCB_UIImageCB(ImageCallback_t callback);
uint32_t SwapCB(void);

/*
 * Send an ".icm" or ".csv" file on the caller's thread, one at a time, with CTYPE_TRANSFER_ messages. The second pair
 * must be the active one. ERR_NOERROR means that all was sent; the scanner's receipt is CTYPE_TRANSFER_ACK.
 */
uint32_t SendIccProfileFront(const char* path);
uint32_t SendIccProfileBack(const char* path);
uint32_t SendCamCurvesFront(const char* path);
uint32_t SendCamCurvesBack(const char* path);

/*
 * Ask for the scanner's log files and return 0 at once, connected or not. The files appear in the folder, which must
 * exist, with CTYPE_TRANSFER_ messages.
 */
uint32_t GetAllLogs(const char* directory);
uint32_t GetLastLogs(const char* directory);

/* ---- Raw commands ---- */

/* Sends a command and returns 0, connected or not, without waiting for an answer. */
uint32_t SendCommand(const char* command);

/* Sends a command and waits; without `abortOnTimeout` there is no time limit. */
uint32_t SendCommandSync(const char* command, bool abortOnTimeout);

#ifdef __cplusplus
}
#endif

#endif
