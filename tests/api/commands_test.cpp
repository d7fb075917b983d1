/*
 * Tests the text exchange with the scanner. An API function sends a command and waits for the text
 * that answers it, an "_ack" with an optional payload or a "_nack" with a code; other texts become
 * messages to the active callback or update what the state functions return. The tests script the
 * scanner through `firmware` and compare return codes, recorded commands and recorded messages.
 * Several rely on order, because a notice that changes nothing is not reported again.
 */
#include "api/commands/reply.h"
#include "tests/api/api_test.h"
#include "tests/support/data_objects.h"

#include <future>

namespace kestra::test {
namespace {

using Commands = ApiTest;

TEST_F(Commands, AreSentAndEndedByTheirAnswers) {
    connect();
    firmware.stepSheets(0);
    firmware.loadPaper(1);
    // The API call is made while the argument is evaluated, so its command is already recorded
    // when the body runs. ElementsAre also fails if anything else was sent since the last check.
    const auto expectSent = [&](uint32_t result, const char* command) {
        EXPECT_EQ(result, ERR_NOERROR) << command;
        EXPECT_THAT(takeCommands(), ElementsAre(command));
    };
    expectSent(api->SetReady(0), "notready");
    // Any value but zero means ready. 256 would turn into 0 if it were narrowed to a byte.
    expectSent(api->SetReady(256), "ready");
    // The number lies above 2,147,483,647 and would come out negative if it were formatted as
    // signed.
    expectSent(api->SetNumberOfSheets(4'000'000'000), "setsheets 4000000000");
    expectSent(api->SetCounter(3, 4'000'000'000), "setcounter 3 4000000000");
    expectSent(api->ScanStart(), "start");
    expectSent(api->ScanStop(), "pause");

    const std::pair<uint32_t (*)(uint32_t), std::array<const char*, 3>> switches[] = {
        {api->SwitchFeeder, {"switch_inhopper", "switch_inhopper_r", "switch_inhopper_l"}},
        {api->SwitchOutput, {"switch_outhopper", "switch_outhopper_down", "switch_outhopper_up"}},
        {api->SwitchRear, {"switch_rear", "switch_torear", "switch_tofront"}},
    };
    for (const auto& [function, commands] : switches) {
        // A refused argument must not reach the scanner: a command sent here would turn up in the
        // next expectSent(). The same holds for SetCounter(4, 0) below.
        EXPECT_EQ(function(3), ERR_ARGUMENT);
        for (uint32_t position = 0; position < 3; ++position)
            expectSent(function(position), commands[position]);
    }
    EXPECT_EQ(api->SetCounter(4, 0), ERR_ARGUMENT);

    expectSent(api->ask(api->GetScannerVersion).result, "getversion");
    expectSent(api->ask(api->GetScannerVersionConfig).result, "getversionconfig");
    expectSent(api->ask(api->GetScannerServiceParam).result, "getserviceparam");
    expectSent(api->ask(api->GetCurrentUser).result, "getusercurrent");
    expectSent(api->ask(api->GetScannerSetupDefault).result, "getconfigdefault");
}

TEST_F(Commands, TakeTheCodeAndThePayloadOfTheAnswer) {
    connect();
    const std::string longText(20000, 'x');
    // The payload is taken literally, so "%n" stays, while a quoted one loses its quotes and
    // escapes and has to be closed. Another command's answer is a sequence error. Refusal codes
    // count from 500 to 513, in decimal or hexadecimal (0x1f5 is 501). 4294967799 is 2^32 + 503
    // and must not wrap to a valid 503.
    const std::pair<std::string, Text> cases[] = {
        {"getversion_ack 1.2 %n", {0, "1.2 %n"}},
        {R"(getversion_ack "a \"b\"")", {0, R"(a "b")"}},
        {"getversion_ack ", {0, ""}},
        {"getversion_ack " + longText, {0, longText}},
        {"getversion_ack \"open", {ERR_ANSWER}},
        {"start_ack", {ERR_SEQUENCE_ERROR}},
        {"getusercurrent_ack somebody", {ERR_SEQUENCE_ERROR}},
        {"getversion_nack 500", {500}},
        {"getversion_nack 0x1f5", {501}},
        {"getversion_nackX 513 later", {513}},
        {"getversion_nack 499", {ERR_ANSWER}},
        {"getversion_nack 514", {ERR_ANSWER}},
        {"getversion_nack 4294967799", {ERR_ANSWER}},
        {"getversion_nack", {ERR_ANSWER}},
    };
    for (const auto& [answer, expected] : cases) {
        firmware.answer("getversion", answer);
        EXPECT_EQ(api->ask(api->GetScannerVersion), expected) << answer;
    }
    // Answers that were rejected are not passed on to the application as notices either.
    EXPECT_THAT(takeMessages(), IsEmpty());
}

// No notice and no other command takes a command's answers for its own.
TEST(Replies, AreKnownAsAnswersToTheirOwnCommand) {
    using api::Reply;
    for (const auto& [command, keyword, acknowledgement] : api::COMMAND_WORDS) {
        const std::string answerText = std::string(keyword) + "_ack x";
        const std::string refusalText = std::string(keyword) + "_nack 503";
        const Reply answer = Reply::recognise(answerText);
        const Reply refusal = Reply::recognise(refusalText);
        // Such a command has no answer to wait for. The texts may still be recognised as something
        // else, so only the command is compared.
        if (acknowledgement == api::Acknowledgement::None) {
            EXPECT_NE(answer.command, command) << keyword;
            EXPECT_NE(refusal.command, command) << keyword;
            continue;
        }
        EXPECT_EQ(answer.kind, Reply::Kind::Ack) << keyword;
        EXPECT_EQ(answer.command, command) << keyword;
        EXPECT_EQ(answer.rest, "x") << keyword;
        EXPECT_EQ(refusal.kind, Reply::Kind::Nack) << keyword;
        EXPECT_EQ(refusal.command, command) << keyword;
        EXPECT_EQ(refusal.refusalCode(), 503U) << keyword;
    }
}

TEST_F(Commands, NoticesBecomeMessages) {
    connect();
    // One character of KES_TEXT_SIZE is left for the terminator. The last case below is one
    // character longer and arrives cut to this length.
    const std::string longest(KES_TEXT_SIZE - 1, 'x');
    // The cases build on each other. "state notready" stays silent while images are announced as
    // available, and "available 0" then reports it. "feeder_side 0" is silent at first because the
    // side is 0 already, but not after 2. Feeder counts follow C notation, so 010 is 8 and 0x10 is
    // 16, whereas 010 in an error is 10. An error's first number becomes the message's text and
    // its second the value.
    const std::pair<std::string, std::vector<Message>> cases[] = {
        {"state ready", {{CTYPE_STATUS, 1, "Ready for Scan"}}},
        {"state ready", {}},
        {"stateX", {}},
        {"available 010", {{CTYPE_STATUS, 4, "Scanning"}}},
        {"state notready", {}},
        {"available 0", {{CTYPE_STATUS, 2, "Not Ready for Scan"}}},
        {"state scanning now", {{CTYPE_STATUS, 4, "Scanning"}}},
        {"feeder_loaded 0", {{CTYPE_FEEDER, 0, "Feeder emtpy"}}},
        {"feeder_loaded 010", {{CTYPE_FEEDER, 8, "Feeder loaded"}}},
        {"next_feeder_loaded", {{CTYPE_FEEDER_NEXT, 0, "Next Feeder empty"}}},
        {"next_feeder_loaded 0x10", {{CTYPE_FEEDER_NEXT, 16, "Next Feeder loaded"}}},
        {"feeder_side 0", {}},
        {"feeder_side 2", {{CTYPE_FEEDER_SIDE, 2, "Feeder side right"}}},
        {"feeder_side 0", {{CTYPE_FEEDER_SIDE, 0, "Feeder side left"}}},
        {"iccFrontX", {}},
        {"error 603 12 7", {{CTYPE_SCANERROR_PAPERJAM, 7, "12"}}},
        {"error 605 -3 010", {{CTYPE_SCANERROR_UNKNOWN, 10, "-3"}}},
        {"error 601", {{CTYPE_SCANERROR_INTERLOCK, 0, "0"}}},
        {"start_ack", {}},
        {"set_ack", {{CTYPE_TRANSFER_ACK}}},
        {"getconfig_ack", {{CTYPE_COMMAND_CTRLAPP, 13, "getconfig_ack"}}},
        {"pings", {{CTYPE_COMMAND_CTRLAPP, 5, "pings"}}},
        {longest, {{CTYPE_COMMAND_CTRLAPP, KES_TEXT_SIZE - 1, longest}}},
        {longest + "y", {{CTYPE_COMMAND_CTRLAPP, KES_TEXT_SIZE - 1, longest}}},
    };
    for (const auto& [notice, messages] : cases) {
        firmware.sendText(notice);
        EXPECT_EQ(takeMessages(), messages) << notice;
    }
    // The feeder counts and the front profile flag are kept after their notices. "iccFrontX" gave
    // no message, but it has to show here.
    EXPECT_EQ(api->GetFeederLoaded(), 8U);
    EXPECT_EQ(api->GetFeederNextLoaded(), 16U);
    EXPECT_TRUE(api->IsIccFront());

    // Two binary transfers follow, one wrapped as an object and one bare, and together they have
    // to cause exactly one error.
    scanner.usb().send(makeObject(7, pattern(40)));
    scanner.usb().send(pattern(40));
    EXPECT_THAT(takeMessages(), ElementsAre(Message{CTYPE_ERROR, ERR_DO_WRONG_KESSID}));
}

TEST_F(Commands, PingIsAnsweredWhileACommandAndACallbackWait) {
    load();
    Recorder<bool> entered, proceed;
    // The callback is set between load() and connect(), because `api` is empty before the one and
    // messages already arrive during the other.
    api->onMessage = [&](const Message& message) {
        if (message.text == "block") {
            entered.add(true);
            proceed.take();
        }
    };
    connect();
    firmware.sendText("block");
    entered.take();
    auto ready = std::async(std::launch::async, api->SetReady, 1);
    ASSERT_TRUE(firmware.waitForCommand("ready"));

    // Now the message callback is blocked and SetReady() is under way in another thread. The ping
    // has to be answered without waiting for the callback.
    firmware.sendText("ping");
    EXPECT_TRUE(firmware.waitForCommand("pong"));
    proceed.add(true);
    EXPECT_EQ(ready.get(), ERR_NOERROR);
}

TEST_F(Commands, FromManyThreadsEachGetTheirOwnAnswer) {
    connect();
    std::vector<std::jthread> threads;
    for (const auto function : {api->GetScannerVersion, api->GetCurrentUser, api->GetScannerServiceParam}) {
        // The expected answer is fetched while the closure is built, before its own thread starts.
        // The threads then compete for the connection, and an answer handed to the wrong caller
        // would differ. They are joined when `threads` is destroyed, before the fixture unloads
        // the library.
        threads.emplace_back([function, expected = api->ask(function)] {
            for (int round = 0; round < 50; ++round)
                ASSERT_EQ(ApiHost::ask(function), expected);
        });
    }
}

TEST_F(Commands, MessagesAndImagesGoToTheActivePairOfCallbacks) {
    connect();
    // Static, because a lambda that serves as a plain function pointer cannot capture. The
    // callback owns the message it gets, hence adopt().
    static Recorder<platform::SharedBuffer> toUi;
    api->SetCB_UIControlCB([](ScannerControl_t* message) { toUi.add(platform::SharedBuffer::adopt(message)); });
    // Registering the settings window's callback does not make it active: the mark still reaches
    // the application.
    EXPECT_THAT(takeMessages(), IsEmpty());

    api->SwapCB();
    firmware.sendImage({}, {});
    // The arriving image moves the state to scanning, and discarding it for want of an image
    // callback moves it back.
    EXPECT_EQ(toUi.take().as<ScannerControl_t>()->value, KES_STATE_SCANNING);
    EXPECT_EQ(toUi.take().as<ScannerControl_t>()->value, KES_STATE_NOT_READY);
    EXPECT_EQ(api->logged("Image (SeqID          0) discarded, no Image Callback!\n"), 1U);

    // The application's registration takes effect at once, for its own kind only.
    api->SetCB_ImageCB(ApiHost::recordImage);
    firmware.sendImage({}, {});
    api->images.take();
    // These are the two state changes of the second image. They still go to the other callback, as
    // only the one for images was registered anew.
    toUi.take();
    toUi.take();

    api->SwapCB();
    EXPECT_THAT(takeMessages(), IsEmpty());
    EXPECT_EQ(api->logged("SwapCB: to UI.\n") + api->logged("SwapCB: to Application\n"), 2U);
}

} // namespace
} // namespace kestra::test
