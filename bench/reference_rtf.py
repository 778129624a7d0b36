#!/usr/bin/env python3
"""Writes the benchmark's reference book as one RTF file, for timing a word
processor on the same content as `bench_render`:

    build/bench/bench_render Oma --keep /tmp/refbook
    python3 bench/reference_rtf.py /tmp/refbook /tmp/refbook.rtf
    /usr/bin/time -v soffice --headless --convert-to pdf --outdir /tmp /tmp/refbook.rtf

The file takes the layout file's fonts, colours, named styles and page set-up
(template.rtf), and sets the body as the renderer does: chapter headings,
questions (history entries in their three styles), the answers' paragraphs
in the justified, hyphenated body style, the photos scaled to the text width
or half the text height, and page numbers in the footer. The title pages and
the introduction are left out (a few pages of the 231).
"""
import re
import struct
import sys
import xml.etree.ElementTree as ET


def rtf_text(text):
    out = []
    for ch in text:
        code = ord(ch)
        if ch in '\\{}':
            out.append('\\' + ch)
        elif code < 128:
            out.append(ch)
        else:
            out.append('\\u%d?' % (code if code < 32768 else code - 65536))
    return ''.join(out)


def jpeg_size(data):
    i = 2
    while i < len(data):
        if data[i] != 0xFF:
            i += 1
            continue
        marker = data[i + 1]
        length = struct.unpack('>H', data[i + 2:i + 4])[0]
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            h, w = struct.unpack('>HH', data[i + 5:i + 9])
            return w, h
        i += 2 + length
    raise ValueError('no JPEG frame')


def main():
    folder, target = sys.argv[1], sys.argv[2]
    template = open(folder + '/template.rtf', encoding='cp1252').read()
    styles = {}
    for m in re.finditer(r'\{(\\s(\d+)[^;]*?) ([A-Za-z]+);\}', template):
        styles[m.group(3)] = m.group(1)
    header = template[:template.index('\\pard\\plain')]
    page = {k: int(v) for k, v in re.findall(r'\\(paperw|paperh|margl|margr|margt|margb)(\d+)', template)}
    text_width = page['paperw'] - page['margl'] - page['margr']
    text_height = page['paperh'] - page['margt'] - page['margb']

    def para(style, text):
        return '\\pard\\plain %s %s\\par\n' % (styles[style], rtf_text(text))

    body = ['{\\footer \\pard\\plain %s \\chpgn\\par}\n' % styles['Footer']]
    book = ET.parse(folder + '/content.xml').getroot()
    for q in book.find('content').findall('question'):
        chapter = (q.findtext('chaptertitle') or '').split('\n')
        if chapter != ['']:
            if len(chapter) == 1:
                body.append(para('ChapterTitleSingleLine', chapter[0]))
            else:
                body.append(para('ChapterTitleFirstLine', chapter[0]))
                body.append(para('ChapterTitleLastLine', chapter[1]))
            info = q.findtext('chapterinfo') or ''
            if info:
                body.append(para('ChapterInfo', info))
                body.append(para('SpaceParagraph', ''))
        title = (q.findtext('title') or '').split('\n')
        if q.findtext('style') == '2':
            body.append(para('HistoryYear', title[0]))
            for line in title[1:-1]:
                body.append(para('HistoryContext', line))
            body.append(para('HistoryContextLast', title[-1]))
        else:
            body.append(para('Question', ' '.join(title)))
        for line in (q.findtext('answer') or '').split('\n'):
            body.append(para('Paragraph', line))
        image = q.findtext('image') or ''
        if image:
            data = open(folder + '/' + image, 'rb').read()
            w, h = jpeg_size(data)
            # 15 twips a pixel, then scaled as the renderer scales.
            goal_w, goal_h = w * 15, h * 15
            scale = min(100, text_width * 100 // goal_w, (text_height // 2) * 100 // goal_h)
            body.append('\\pard\\plain %s {\\pict\\jpegblip\\picw%d\\pich%d\\picwgoal%d\\pichgoal%d'
                        '\\picscalex%d\\picscaley%d\n%s}\\par\n'
                        % (styles['Image'], w, h, goal_w, goal_h, scale, scale, data.hex()))
        body.append(para('SpaceParagraph', ''))
    with open(target, 'w', encoding='ascii') as out:
        out.write(header)
        out.write(''.join(body))
        out.write('}\n')


if __name__ == '__main__':
    main()
