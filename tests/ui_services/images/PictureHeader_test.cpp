/*
 * Builds the first bytes of pictures by hand and checks what size PictureHeader reads from them
 * and whether it refuses them. The builders append fields to one byte vector in each format's own
 * byte order, mostly without any pixel data. A table then pairs the bytes with the expected
 * format, size and verdict. Reading and refusing are checked apart, since a header can be read
 * correctly and the picture still be refused.
 */
#include "ui_services/images/PictureHeader.h"

#include <gtest/gtest.h>

#include <vector>

namespace zb {
namespace {

using Bytes = std::vector<uint8_t>;

// The casts keep the low 8 bits, so 0x1234 is appended as 12 34 and higher bits are dropped.
void Be16(Bytes& b, uint32_t v)
{
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}
// High half first: 640 is appended as 00 00 02 80.
void Be32(Bytes& b, uint32_t v)
{
    Be16(b, v >> 16);
    Be16(b, v);
}
void Le16(Bytes& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
// Low half first: 640 is appended as 80 02 00 00.
void Le32(Bytes& b, uint32_t v)
{
    Le16(b, v);
    Le16(b, v >> 16);
}
void Text(Bytes& b, const char* text)
{
    // Stops at the terminating zero and does not append it, so a NUL byte has to be pushed
    // separately.
    while (*text)
        b.push_back(uint8_t(*text++));
}

Bytes Png(uint32_t w, uint32_t h)
{
    // The signature, then the IHDR chunk's length of 13. The result ends after the height, at 24
    // bytes, so the rest of the chunk is absent.
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
    Text(b, "IHDR");
    Be32(b, w);
    Be32(b, h);
    return b;
}

/// An APP0 segment and fill bytes before the frame, as encoders write them.
Bytes Jpeg(uint32_t w, uint32_t h, uint8_t frame = 0xC2)
{
    Bytes b = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10};
    Text(b, "JFIF");
    // The segment length 0x10 counts itself: 2 bytes, 4 of "JFIF" and these 10 make 16, so the
    // next marker starts where a reader expects it.
    b.resize(b.size() + 10, 0);
    b.insert(b.end(), {0xFF, 0xFF, frame, 0x00, 0x11, 0x08});
    // A JPEG frame stores its height before its width.
    Be16(b, h);
    Be16(b, w);
    b.push_back(3);
    return b;
}

/// A small screen, a comment extension, and a first frame of its own size.
Bytes Gif(uint32_t screen, uint32_t frameW, uint32_t frameH)
{
    Bytes b;
    Text(b, "GIF89a");
    Le16(b, screen);
    Le16(b, screen);
    // The high bit of 0x80 announces a colour table; its two entries take the last six bytes.
    b.insert(b.end(), {0x80, 0, 0, 0, 0, 0, 255, 255, 255}); // two colours
    b.insert(b.end(), {0x21, 0xFE, 3, 'h', 'i', '!', 0});
    b.insert(b.end(), {0x2C, 0, 0, 0, 0});
    Le16(b, frameW);
    Le16(b, frameH);
    // No local colour table, the code size, one data block of two bytes, the block that ends the
    // data, and the trailer 0x3B.
    b.insert(b.end(), {0, 2, 2, 0x4C, 0x01, 0, 0x3B});
    return b;
}

Bytes Bmp(int32_t w, int32_t h)
{
    Bytes b;
    Text(b, "BM");
    // The file header is 14 bytes long, with everything after "BM" left at zero.
    b.resize(14, 0);
    Le32(b, 40);
    // The cast keeps the bit pattern: -200 becomes 0xFFFFFF38, which reads back as -200 when taken
    // as signed. A negative height means that rows are stored top down.
    Le32(b, uint32_t(w));
    Le32(b, uint32_t(h));
    return b;
}

Bytes Svg(const char* text)
{
    Bytes b;
    Text(b, text);
    return b;
}

Bytes WebP(uint32_t w, uint32_t h)
{
    Bytes b;
    Text(b, "RIFF");
    // The RIFF size counts what follows it: 4 bytes of "WEBP", 8 of chunk header and 10 of
    // payload.
    Le32(b, 22);
    Text(b, "WEBPVP8X");
    Le32(b, 10);
    Le32(b, 0);
    // The format stores each side minus one in 24 bits, low byte first: 2000 is 1999, or CF 07 00.
    // The largest side is therefore 1 << 24.
    b.insert(b.end(), {uint8_t(w - 1), uint8_t((w - 1) >> 8), uint8_t((w - 1) >> 16)});
    b.insert(b.end(), {uint8_t(h - 1), uint8_t((h - 1) >> 8), uint8_t((h - 1) >> 16)});
    return b;
}

TEST(PictureHeader, EachFormatsSizeIsReadBeforeDecodingAndBoundsIt)
{
    struct Case {
        const char* name;
        Bytes bytes;
        const char* format; ///< "" when no header is read
        uint32_t width, height;
        bool allowed;
    };
    Bytes cutPng = Png(10, 10), frameless = Gif(10, 1, 1), secondFrame = Gif(10, 4, 4), junk = Gif(10, 4, 4);
    // Removes the trailer so that another frame can follow; 0xE0, 0x2E is 12000 with the low byte
    // first. The expected 12000 x 10 takes the larger value of each side over the screen and all
    // frames.
    secondFrame.pop_back(); // a second frame, of 12000 x 1, before the end
    secondFrame.insert(secondFrame.end(), {0x2C, 0, 0, 0, 0, 0xE0, 0x2E, 1, 0, 0, 2, 2, 0x4C, 0x01, 0, 0x3B});
    junk.insert(junk.end() - 1, {'x', 0x2C}); // a decoder passes over bytes that start no block
    // Twenty of the 24 bytes keep the width but lose the height.
    cutPng.resize(20);
    // 6 bytes of signature, 4 of screen size, 9 of flags and colours and 7 of comment make 26.
    frameless.resize(26); // the screen, its colours and the comment
    // An empty format goes with a refusal in every case: a size that cannot be read is never let
    // through. In SVG, part pixels round up (300.5 gives 301) and an inch is 96 pixels. Nested or
    // repeated svg tags count by the larger of each side, so 10 x 10 around 10 x 60000 gives 10 x
    // 60000, while the 9999 inside a comment is ignored.
    const Case cases[] = {
        {"png", Png(640, 480), "PNG", 640, 480, true},
        {"png of 65535 a side", Png(65535, 65535), "PNG", 65535, 65535, false},
        {"png cut short", cutPng, "", 0, 0, false},
        {"jpeg", Jpeg(1024, 512), "JPEG", 1024, 512, true},
        {"jpeg baseline of 12000", Jpeg(12000, 12000, 0xC0), "JPEG", 12000, 12000, false},
        {"jpeg with no frame", {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x08, 1, 2, 3, 4, 5, 6}, "", 0, 0, false},
        {"gif, never decoded", Gif(32, 16, 8), "GIF", 32, 32, false},
        {"gif whose frame is larger than its screen", Gif(10, 12000, 12000), "GIF", 12000, 12000, false},
        {"gif with no frame", frameless, "", 0, 0, false},
        {"gif whose second frame is larger", secondFrame, "GIF", 12000, 10, false},
        {"gif with bytes between its blocks", junk, "", 0, 0, false},
        {"gif whose first frame a decoder cannot read", // found by fuzzing: the decoder drew the next one
         {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0x04,
          0x00, 0x00, 0xff, 0xff, 0xff, 0x21, 0x01, 0x00, 0x2c, 0x09, 0x01, 0x39, 0x61, 0x01,
          0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0x04, 0x00, 0x00, 0xff, 0xff, 0xff, 0x21, 0x01,
          0x00, 0x2c, 0x09, 0x01, 0x01, 0x01, 0x00, 0x8c, 0x00, 0x04, 0x01, 0x00, 0x02, 0x02},
         "",
         0,
         0,
         false},
        {"bmp drawn top down", Bmp(300, -200), "BMP", 300, 200, true},
        {"bmp of negative width", Bmp(-300, 200), "", 0, 0, false},
        {"webp", WebP(2000, 1000), "WebP", 2000, 1000, true},
        {"webp of 16 million a side", WebP(1 << 24, 1), "WebP", 1 << 24, 1, false},
        {"more pixels than allowed", Png(4096, 1025), "PNG", 4096, 1025, false},
        {"no pixels", Png(0, 10), "PNG", 0, 10, false},
        {"svg as the server draws it",
         Svg("<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" "
             "viewBox=\"0 0 128 128\"><circle r=\"9\"/></svg>"),
         "SVG", 128, 128, true},
        {"svg of part pixels", Svg("<svg width='300.5' height=\"150\"/>"), "SVG", 301, 150, true},
        {"svg sized by its view box", Svg("<svg width='100%' height='10' viewBox='0,0,300,150'/>"), "", 0, 0, false},
        {"svg whose second svg a decoder finds after white space",
         Svg("<svg width='8' height='8'><!-- <svg width='9999' height='9'> --><  svg width='5000' height='9'/>"), "SVG",
         5000, 9, false},
        {"svg whose short view box hides the size after it", Svg("<svg height='8' viewBox='0 0 8' width='8'/>"), "", 0,
         0, false},
        {"svg whose tag ends after a NUL",
         [] {
             // Pieced together because a NUL inside the literal would end the text early.
             Bytes b = Svg("<svg width='8' height='8'");
             b.push_back(0);
             Text(b, ">");
             return b;
         }(),
         "", 0, 0, false},
        {"svg whose width hides in another attribute", Svg("<svg id='x width=\"5\"' height='5'/>"), "", 0, 0, false},
        {"svg in inches", Svg("<svg width=\"2in\" height=\"1in\"/>"), "SVG", 192, 96, true},
        {"svg in a unit of its font", Svg("<svg width=\"10em\" height=\"10\"/>"), "", 0, 0, false},
        {"svg sized by its drawing", Svg("<svg><rect width=\"60000\" height=\"60000\"/></svg>"), "", 0, 0, false},
        {"svg with a huge inner svg",
         Svg("<svg width=\"10\" height=\"10\"><svg width=\"10\"height=\"60000\" viewBox=\"0 0 1 1\"/></svg>"), "SVG",
         10, 60000, false},
        {"a png that holds an svg",
         [] {
             // The PNG header alone would be readable; the svg tag behind it makes the bytes
             // ambiguous, and no header is reported.
             Bytes b = Png(8, 8);
             Text(b, "<svg width='9' height='9'>");
             return b;
         }(),
         "", 0, 0, false},
        {"a text", {'<', 's', 'v', 'g', '>'}, "", 0, 0, false},
        {"nothing", {}, "", 0, 0, false},
    };
    for (const Case& c : cases) {
        const auto header = PictureHeader::Read(c.bytes);
        EXPECT_EQ(header ? std::string(header->format) : "", c.format) << c.name;
        // The size can be compared only when a header was read; for the other cases the empty
        // format above is the whole check.
        if (header) {
            EXPECT_EQ(header->width, c.width) << c.name;
            EXPECT_EQ(header->height, c.height) << c.name;
        }
        EXPECT_EQ(PictureHeader::Refusal(c.bytes).empty(), c.allowed)
            << c.name << ": " << PictureHeader::Refusal(c.bytes);
    }
    // The screen is only 10 pixels wide, so the size in the message must come from the frame.
    EXPECT_EQ(PictureHeader::Refusal(Gif(10, 12000, 12000)),
              "a GIF of 12000 x 12000 pixels is larger than a picture may be");
}

} // namespace
} // namespace zb
