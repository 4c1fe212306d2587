<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
    <context>
        <name>CCompareDlg</name>
        <message>
            <source>%1 個のファイル (%2) をマージディレクトリへコピーしますか
%3</source>
            <translation>Copy %1 files (%2) to the merge folder?
%3</translation>
        </message>
        <message>
            <source>コピー</source>
            <translation>Copy</translation>
        </message>
        <message>
            <source>マージディレクトリへコピーしています…</source>
            <translation>Copying to the merge folder…</translation>
        </message>
        <message>
            <source>ゴミ箱に移せないため、マージファイルは元のままです</source>
            <translation>it cannot go to the trash, so the merge file is kept as it was</translation>
        </message>
        <message>
            <source>%1 個のファイルをコピーしました</source>
            <translation>%1 files copied</translation>
        </message>
        <message>
            <source>中止しました: %1 個はコピーしていません</source>
            <translation>Stopped: %1 files not copied</translation>
        </message>
        <message>
            <source>コピーできなかったファイル (%1 個):</source>
            <translation>Files not copied (%1):</translation>
        </message>
        <message>
            <source>新ディレクトリを指定</source>
            <translation>Browse for the new folder</translation>
        </message>
        <message>
            <source>旧ディレクトリを指定</source>
            <translation>Browse for the old folder</translation>
        </message>
        <message>
            <source>マージディレクトリを指定</source>
            <translation>Browse for the merge folder</translation>
        </message>
        <message>
            <source>比較結果</source>
            <translation>Comparison results</translation>
        </message>
        <message>
            <source>行末の違いを無視</source>
            <translation>Ignore &amp;line ends</translation>
        </message>
        <message>
            <source>アーカイブを展開して比較</source>
            <translation>Compare &amp;inside archives</translation>
        </message>
        <message>
            <source>移動を検出</source>
            <translation>Find &amp;moved files</translation>
        </message>
        <message>
            <source>ツリー表示</source>
            <translation>Tree &amp;view</translation>
        </message>
        <message>
            <source>リスト表示</source>
            <translation>List &amp;view</translation>
        </message>
        <message>
            <source>空白を無視</source>
            <translation>Ignore &amp;all space</translation>
        </message>
        <message>
            <source>空白の量を無視</source>
            <translation>Ignore space chan&amp;ge</translation>
        </message>
        <message>
            <source>大文字小文字を無視</source>
            <translation>Ignore &amp;case</translation>
        </message>
        <message>
            <source>空行を無視</source>
            <translation>Ignore &amp;blank lines</translation>
        </message>
        <message>
            <source>新と同じを隠す</source>
            <translation>&amp;Hide same as new</translation>
        </message>
        <message>
            <source>レポートを書き込めません: %1
%2</source>
            <translation>Cannot write the report: %1
%2</translation>
        </message>
        <message>
            <source>レポートを開けません: %1
%2</source>
            <translation>Cannot open the report: %1
%2</translation>
        </message>
        <message>
            <source>新ディレクトリ</source>
            <translation>New folder</translation>
        </message>
        <message>
            <source>指定</source>
            <translation>Browse…</translation>
        </message>
        <message>
            <source>旧ディレクトリ</source>
            <translation>Old folder</translation>
        </message>
        <message>
            <source>マージディレクトリ</source>
            <translation>Merge folder</translation>
        </message>
        <message>
            <source>設定</source>
            <translation>&amp;Patterns…</translation>
        </message>
        <message>
            <source>開始</source>
            <translation>&amp;Start</translation>
        </message>
        <message>
            <source>中止</source>
            <translation>S&amp;top</translation>
        </message>
        <message>
            <source>一覧表示</source>
            <translation>&amp;Report</translation>
        </message>
        <message>
            <source>指定する</source>
            <translation>&amp;Use</translation>
        </message>
        <message>
            <source>すべてマージ…</source>
            <translation>M&amp;erge all…</translation>
        </message>
        <message>
            <source>すべてマージ</source>
            <translation>Merge all</translation>
        </message>
    </context>
    <context>
        <name>CDiffViewDlg</name>
        <message>
            <source>追加 &gt;&gt;&gt;</source>
            <translation>Added &gt;&gt;&gt;</translation>
        </message>
        <message>
            <source>削除&lt;&lt;&lt;</source>
            <translation>Deleted &lt;&lt;&lt;</translation>
        </message>
        <message>
            <source>検索</source>
            <translation>Find</translation>
        </message>
        <message>
            <source>1列表示</source>
            <translation>1 Column</translation>
        </message>
        <message>
            <source>並べて表示</source>
            <translation>2 Columns</translation>
        </message>
        <message>
            <source>次はありません</source>
            <translation>No next change</translation>
        </message>
        <message>
            <source>比較しています。終わりしだい続けます</source>
            <translation>Still comparing; going on once it is done</translation>
        </message>
        <message>
            <source>前はありません</source>
            <translation>No previous change</translation>
        </message>
        <message>
            <source>見つかりません</source>
            <translation>Not found</translation>
        </message>
        <message>
            <source>メモリが足りないため、続けられませんでした</source>
            <translation>Not enough memory to go on.</translation>
        </message>
        <message>
            <source>空白を無視</source>
            <translation>Ignore all space</translation>
        </message>
        <message>
            <source>空白の量を無視</source>
            <translation>Ignore space change</translation>
        </message>
        <message>
            <source>大文字小文字を無視</source>
            <translation>Ignore case</translation>
        </message>
        <message>
            <source>空行を無視</source>
            <translation>Ignore blank lines</translation>
        </message>
    </context>
    <context>
        <name>CMergePropertyDlg</name>
        <message>
            <source>上書き</source>
            <translation>Overwrite</translation>
        </message>
        <message>
            <source>コピー</source>
            <translation>Copy</translation>
        </message>
        <message>
            <source>コピー中…</source>
            <translation>Copying…</translation>
        </message>
        <message>
            <source>新ディレクトリとマージディレクトリが同じです</source>
            <translation>The new and the merge folder are the same.</translation>
        </message>
        <message>
            <source>%1 を
%2 に
%3してもよろしいですか</source>
            <translation>%3 %1
to %2?</translation>
        </message>
        <message>
            <source>ディレクトリ作成</source>
            <translation>Create Folder</translation>
        </message>
        <message>
            <source>
は存在しません。作成してもよろしいですか</source>
            <translation>
does not exist. Create it?</translation>
        </message>
        <message>
            <source>ディレクトリが掘れません
</source>
            <translation>Cannot create the folder.
</translation>
        </message>
        <message>
            <source>移動</source>
            <translation>Move</translation>
        </message>
        <message>
            <source>%1 は
%2 に移りました。
%1 をごみ箱に移してもよろしいですか</source>
            <translation>%1
has moved to
%2.
Move %1 to the trash?</translation>
        </message>
        <message>
            <source>%1 をごみ箱に移せませんでした: %2</source>
            <translation>%1 could not be moved to the trash: %2</translation>
        </message>
    </context>
    <context>
        <name>CMergeViewDlg</name>
        <message>
            <source>マージファイルが読み込みの後で変更されました。保存していません</source>
            <translation>The merge file changed after it was read. Nothing was saved.</translation>
        </message>
        <message>
            <source>メモリが足りないためマージできません</source>
            <translation>Not enough memory to merge the files</translation>
        </message>
        <message>
            <source>バイナリファイルはマージできません: %1</source>
            <translation>A binary file cannot be merged: %1</translation>
        </message>
        <message>
            <source>ファイルを読めません: %1 (%2)</source>
            <translation>Cannot read %1 (%2)</translation>
        </message>
        <message>
            <source>マージ - %1</source>
            <translation>Merge - %1</translation>
        </message>
        <message>
            <source>新ファイル</source>
            <translation>New file</translation>
        </message>
        <message>
            <source>マージファイル</source>
            <translation>Merge file</translation>
        </message>
        <message>
            <source>旧ファイル</source>
            <translation>Old file</translation>
        </message>
        <message>
            <source>新ファイルを取る</source>
            <translation>Take the new lines</translation>
        </message>
        <message>
            <source>マージファイルを残す</source>
            <translation>Keep the merge lines</translation>
        </message>
        <message>
            <source>両方 (新ファイルが先)</source>
            <translation>Both, new first</translation>
        </message>
        <message>
            <source>両方 (マージファイルが先)</source>
            <translation>Both, merge first</translation>
        </message>
        <message>
            <source>前の衝突</source>
            <translation>Previous conflict</translation>
        </message>
        <message>
            <source>次の衝突</source>
            <translation>Next conflict</translation>
        </message>
        <message>
            <source>元に戻す</source>
            <translation>Undo</translation>
        </message>
        <message>
            <source>やり直し</source>
            <translation>Redo</translation>
        </message>
        <message>
            <source>保存</source>
            <translation>Save</translation>
        </message>
        <message>
            <source>衝突 %1 件</source>
            <translation>Conflicts: %1</translation>
        </message>
        <message>
            <source>衝突が %1 件残っています。衝突の部分は両方の行を印で囲んで保存します。よろしいですか</source>
            <translation>%1 conflicts are left. They are saved with both sides between conflict markers. Save anyway?</translation>
        </message>
        <message>
            <source>選んだ内容が保存されていません。保存しますか</source>
            <translation>Your choices are not saved. Save them?</translation>
        </message>
    </context>
    <context>
        <name>CPatternDlg</name>
        <message>
            <source>拡張子の登録を保存できませんでした。
%1
%2</source>
            <translation>Cannot save the patterns.
%1
%2</translation>
        </message>
        <message>
            <source>拡張子登録</source>
            <translation>Patterns</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>ｷｬﾝｾﾙ</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>追加</source>
            <translation>Add</translation>
        </message>
        <message>
            <source>削除</source>
            <translation>Delete</translation>
        </message>
    </context>
    <context>
        <name>CPropertyDlg</name>
        <message>
            <source>マージ</source>
            <translation>Merge</translation>
        </message>
        <message>
            <source>場所</source>
            <translation>Location</translation>
        </message>
        <message>
            <source>作成日</source>
            <translation>Created</translation>
        </message>
        <message>
            <source>更新日</source>
            <translation>Modified</translation>
        </message>
        <message>
            <source>サイズ</source>
            <translation>Size</translation>
        </message>
        <message>
            <source>プロパティ</source>
            <translation>Properties</translation>
        </message>
        <message>
            <source>閉じる</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>新ファイル</source>
            <translation>New file</translation>
        </message>
        <message>
            <source>旧ファイル</source>
            <translation>Old file</translation>
        </message>
        <message>
            <source>上書き</source>
            <translation>Overwrite</translation>
        </message>
        <message>
            <source>マージファイル</source>
            <translation>Merge file</translation>
        </message>
        <message>
            <source>変更確認</source>
            <translation>Compare</translation>
        </message>
        <message>
            <source>新ファイルを</source>
            <translation>New file:</translation>
        </message>
    </context>
    <context>
        <name>CommandLine</name>
        <message>
            <source>アーカイブを読めません: %1</source>
            <translation>the archive cannot be read: %1</translation>
        </message>
        <message>
            <source>FIFO です</source>
            <translation>Is a FIFO</translation>
        </message>
        <message>
            <source>ソケットです</source>
            <translation>Is a socket</translation>
        </message>
        <message>
            <source>デバイスです</source>
            <translation>Is a device</translation>
        </message>
        <message>
            <source>大きすぎてメモリに入りません</source>
            <translation>Too large to be held in memory</translation>
        </message>
        <message>
            <source>新旧ディレクトリが同じです</source>
            <translation>the new and the old folder are the same</translation>
        </message>
        <message>
            <source>新ディレクトリ</source>
            <translation>the new folder</translation>
        </message>
        <message>
            <source>旧ディレクトリ</source>
            <translation>the old folder</translation>
        </message>
        <message>
            <source>パターンリスト %1 を使います (%2 行)</source>
            <translation>using the pattern list %1 (%2 patterns)</translation>
        </message>
        <message>
            <source>ファイルの違いは行末 (CR LF と LF) だけです</source>
            <translation>the files differ only in their line ends (CR LF against LF)</translation>
        </message>
        <message>
            <source>ファイルの違いは最後の改行だけです</source>
            <translation>the files differ only in the final line feed</translation>
        </message>
        <message>
            <source>ファイルの違いは行末 (CR LF と LF) と最後の改行だけです</source>
            <translation>the files differ only in their line ends (CR LF against LF) and the final line feed</translation>
        </message>
        <message>
            <source>一覧</source>
            <translation>report</translation>
        </message>
        <message>
            <source>テキスト</source>
            <translation>text</translation>
        </message>
        <message>
            <source>使い方</source>
            <translation>usage text</translation>
        </message>
        <message>
            <source>版</source>
            <translation>version</translation>
        </message>
        <message>
            <source>%1を書き込めません: %2</source>
            <translation>cannot write the %1: %2</translation>
        </message>
        <message>
            <source>新ディレクトリにだけあるフォルダです</source>
            <translation>a folder that only the new folder has</translation>
        </message>
        <message>
            <source>旧ディレクトリにだけあるフォルダです</source>
            <translation>a folder that only the old folder has</translation>
        </message>
        <message>
            <source>行き先のないシンボリックリンクです (旧ディレクトリのものと行き先が違います)</source>
            <translation>a dangling symbolic link (leading elsewhere than the old folder&apos;s)</translation>
        </message>
        <message>
            <source>行き先のないシンボリックリンクです</source>
            <translation>a dangling symbolic link</translation>
        </message>
        <message>
            <source>上のフォルダへのリンクです (入りません)</source>
            <translation>a link to a folder above it (not entered)</translation>
        </message>
        <message>
            <source>アーカイブ内で名前が重複しています (最後のものを比べます)</source>
            <translation>a name the archive holds more than once (the last one is compared)</translation>
        </message>
        <message>
            <source>FIFO です (比べません)</source>
            <translation>a FIFO (not compared)</translation>
        </message>
        <message>
            <source>ソケットです (比べません)</source>
            <translation>a socket (not compared)</translation>
        </message>
        <message>
            <source>デバイスです (比べません)</source>
            <translation>a device (not compared)</translation>
        </message>
        <message>
            <source>マージディレクトリが新旧ディレクトリと同じか、その中にあります</source>
            <translation>the merge folder is the new or the old folder or lies inside one of them</translation>
        </message>
        <message>
            <source>マージディレクトリ</source>
            <translation>the merge folder</translation>
        </message>
        <message>
            <source>--report、--diff、--new-only、--old-only、--merge3、--merge-tree、--git-external-diff のうち一つだけを指定してください</source>
            <translation>only one of --report, --diff, --new-only, --old-only, --merge3, --merge-tree, --git-external-diff</translation>
        </message>
        <message>
            <source>--jobs には 1 から %1 までの数を指定してください</source>
            <translation>--jobs needs a count from 1 to %1</translation>
        </message>
        <message>
            <source>--format は text、json、csv のいずれかです</source>
            <translation>--format is text, json or csv</translation>
        </message>
        <message>
            <source>--unified には 0 以上の行数を指定してください</source>
            <translation>--unified needs a count of lines from 0</translation>
        </message>
        <message>
            <source>--color は auto、always、never のいずれかです</source>
            <translation>--color is auto, always or never</translation>
        </message>
        <message>
            <source>パターンのオプションには値が必要です</source>
            <translation>a pattern option needs a value</translation>
        </message>
        <message>
            <source>--patterns にはファイルを指定してください</source>
            <translation>--patterns needs a file</translation>
        </message>
        <message>
            <source>-o にはファイルを指定してください</source>
            <translation>-o needs a file</translation>
        </message>
        <message>
            <source>ラベルは三つまでです</source>
            <translation>at most three labels</translation>
        </message>
        <message>
            <source>オプション &apos;%1&apos; は値をとりません</source>
            <translation>option &apos;%1&apos; takes no value</translation>
        </message>
        <message>
            <source>不明なオプション &apos;%1&apos;</source>
            <translation>unknown option &apos;%1&apos;</translation>
        </message>
        <message>
            <source>あいまいなオプション &apos;%1&apos;</source>
            <translation>ambiguous option &apos;%1&apos;</translation>
        </message>
        <message>
            <source>--git-external-diff は git が渡す 1、7、9 個の引数をとります</source>
            <translation>--git-external-diff takes the 1, 7 or 9 arguments git gives</translation>
        </message>
        <message>
            <source>パスの数が違います</source>
            <translation>wrong number of paths</translation>
        </message>
        <message>
            <source>ディレクトリは三つまでです</source>
            <translation>at most three directories</translation>
        </message>
        <message>
            <source>--quit-when-done には NEW と OLD が必要です</source>
            <translation>--quit-when-done needs NEW and OLD</translation>
        </message>
        <message>
            <source>--null はテキストの一覧だけのものです</source>
            <translation>--null is only for the text report</translation>
        </message>
        <message>
            <source>--name-status はテキストの一覧だけのものです</source>
            <translation>--name-status is only for the text report</translation>
        </message>
        <message>
            <source>--no-patterns は --patterns とも --include とも一緒に使えません</source>
            <translation>--no-patterns goes with neither --patterns nor --include</translation>
        </message>
        <message>
            <source>--diff では --label は二つまで (NEWFILE、OLDFILE の順) です</source>
            <translation>--label is given at most twice with --diff, for NEWFILE then OLDFILE</translation>
        </message>
        <message>
            <source>-N は --report -u だけのものです</source>
            <translation>-N is only for --report -u</translation>
        </message>
        <message>
            <source>--report -u はそれだけで一つのテキストです: -q、-z、--name-status、--format は使えません</source>
            <translation>--report -u is a text of its own: no -q, -z, --name-status or --format</translation>
        </message>
        <message>
            <source>--side-by-side には NEWFILE と OLDFILE が必要です</source>
            <translation>--side-by-side needs NEWFILE and OLDFILE</translation>
        </message>
        <message>
            <source>%1 は %2 だけのものです</source>
            <translation>%1 is only for %2</translation>
        </message>
        <message>
            <source>オプション &apos;%1&apos; には値が必要です</source>
            <translation>option &apos;%1&apos; needs a value</translation>
        </message>
        <message>
            <source>ウィンドウ</source>
            <translation>the window</translation>
        </message>
        <message>
            <source> と </source>
            <translation> and </translation>
        </message>
        <message>
            <source>、</source>
            <translation>, </translation>
        </message>
        <message>
            <source>&apos;dirsift --help&apos; を見てください。</source>
            <translation>Try &apos;dirsift --help&apos;.</translation>
        </message>
        <message>
            <source>バイナリファイルはマージできません</source>
            <translation>cannot merge a binary file</translation>
        </message>
        <message>
            <source>書き込めません: %1</source>
            <translation>cannot be written: %1</translation>
        </message>
        <message>
            <source>ファイルをマージするにはメモリが足りません</source>
            <translation>not enough memory to merge the files</translation>
        </message>
        <message>
            <source>衝突が 1 個あります</source>
            <translation>1 conflict</translation>
        </message>
        <message>
            <source>衝突が %1 個あります</source>
            <translation>%1 conflicts</translation>
        </message>
        <message>
            <source>--merge-tree の --format は text か json です</source>
            <translation>--merge-tree takes --format text or json</translation>
        </message>
        <message>
            <source>(試し) %1</source>
            <translation>(dry run) %1</translation>
        </message>
        <message>
            <source>書き込んだファイルをディスクに書き出せません: %1</source>
            <translation>cannot flush the files written to the disk: %1</translation>
        </message>
    </context>
    <context>
        <name>DataExchange</name>
        <message>
            <source>%1 バイト以内で入力してください。</source>
            <translation>Enter at most %1 bytes.</translation>
        </message>
    </context>
    <context>
        <name>DiffDocument</name>
        <message>
            <source> バイト</source>
            <translation> bytes</translation>
        </message>
        <message>
            <source>バイナリファイルです (%1)</source>
            <translation>Binary file (%1)</translation>
        </message>
        <message>
            <source>内容は同じです</source>
            <translation>Their bytes are equal.</translation>
        </message>
        <message>
            <source>内容が異なります</source>
            <translation>Their bytes differ.</translation>
        </message>
        <message>
            <source>どちらもバイナリファイルです (新 %1、旧 %2)。%3</source>
            <translation>Both are binary files (new %1, old %2). %3</translation>
        </message>
        <message>
            <source>%1ファイルはバイナリファイルです (%2)。%3</source>
            <translation>The %1 file is a binary file (%2). %3</translation>
        </message>
        <message>
            <source>新しい</source>
            <translation>new</translation>
        </message>
        <message>
            <source>古い</source>
            <translation>old</translation>
        </message>
        <message>
            <source>行末 (CR LF と LF) だけが異なります。行はすべて同じです</source>
            <translation>Only the line ends (CR LF and LF) differ. All lines are the same.</translation>
        </message>
        <message>
            <source>最後の行末の有無だけが異なります。行はすべて同じです</source>
            <translation>Only the line end after the last line differs. All lines are the same.</translation>
        </message>
        <message>
            <source>行末 (CR LF と LF) と最後の行末の有無だけが異なります。行はすべて同じです</source>
            <translation>Only the line ends (CR LF and LF) and the line end after the last line differ. All lines are the same.</translation>
        </message>
        <message>
            <source>バイナリ</source>
            <translation>binary</translation>
        </message>
        <message>
            <source>読めないファイルです: %1 (%2)</source>
            <translation>Cannot read %1 (%2)</translation>
        </message>
        <message>
            <source>文字コード (%1 と %2) だけが異なります。文字はすべて同じです</source>
            <translation>Only the encodings (%1 and %2) differ. All characters are the same.</translation>
        </message>
        <message>
            <source>名前付きパイプ (FIFO) です</source>
            <translation>Is a FIFO</translation>
        </message>
        <message>
            <source>ソケットです</source>
            <translation>Is a socket</translation>
        </message>
        <message>
            <source>デバイスです</source>
            <translation>Is a device</translation>
        </message>
        <message>
            <source>大きすぎてメモリに収まりません</source>
            <translation>Too large to be held in memory</translation>
        </message>
    </context>
    <context>
        <name>FactTexts</name>
        <message>
            <source>%1 byte (%2 %3byte)</source>
            <translation>%1 bytes (%2 %3B)</translation>
        </message>
        <message>
            <source>yyyy 年 M 月 d 日 (%1) HH:mm:ss</source>
            <translation>%1 yyyy-MM-dd HH:mm:ss</translation>
        </message>
        <message>
            <source>日</source>
            <comment>Sunday</comment>
            <translation>Sun</translation>
        </message>
        <message>
            <source>月</source>
            <comment>Monday</comment>
            <translation>Mon</translation>
        </message>
        <message>
            <source>火</source>
            <comment>Tuesday</comment>
            <translation>Tue</translation>
        </message>
        <message>
            <source>水</source>
            <comment>Wednesday</comment>
            <translation>Wed</translation>
        </message>
        <message>
            <source>木</source>
            <comment>Thursday</comment>
            <translation>Thu</translation>
        </message>
        <message>
            <source>金</source>
            <comment>Friday</comment>
            <translation>Fri</translation>
        </message>
        <message>
            <source>土</source>
            <comment>Saturday</comment>
            <translation>Sat</translation>
        </message>
        <message>
            <source>%1 byte (%1.00  byte)</source>
            <translation>%1 bytes</translation>
        </message>
    </context>
    <context>
        <name>FileFacts</name>
        <message>
            <source>"%1" のプロパティ</source>
            <translation>Properties of "%1"</translation>
        </message>
    </context>
    <context>
        <name>Interaction</name>
        <message>
            <source>無人の実行では開きません</source>
            <translation>Nothing is opened in an unattended run</translation>
        </message>
        <message>
            <source>ファイルを開くプログラム (xdg-open) がありません</source>
            <translation>There is no program to open files (xdg-open)</translation>
        </message>
        <message>
            <source>xdg-open が失敗しました (終了コード %1)</source>
            <translation>xdg-open failed (exit status %1)</translation>
        </message>
    </context>
    <context>
        <name>MergeAll</name>
        <message>
            <source>マージの確認 %1/%2
 </source>
            <translation>Checking the merge %1/%2
 </translation>
        </message>
        <message>
            <source>すべてマージ %1/%2
 </source>
            <translation>Merging all %1/%2
 </translation>
        </message>
        <message>
            <source>%1

マージディレクトリ %2 に書き込みます。置き換えるファイルと削除するファイルはゴミ箱に移します。すべてマージしてもよろしいですか</source>
            <translation>%1

This writes into the merge folder %2. The files replaced or deleted go to the trash. Merge all?</translation>
        </message>
        <message>
            <source>途中で中止しました。</source>
            <translation>Stopped part of the way.</translation>
        </message>
        <message>
            <source>すべてマージしました。</source>
            <translation>Merged all.</translation>
        </message>
        <message>
            <source>ほか %1 件</source>
            <translation>and %1 more</translation>
        </message>
        <message>
            <source>書き込んだファイルをディスクに書き出せません: %1</source>
            <translation>cannot flush the files written to the disk: %1</translation>
        </message>
    </context>
    <context>
        <name>MergeMessages</name>
        <message>
            <source>アーカイブの中のファイルはマージディレクトリへコピーできません。アーカイブには書き込みません: </source>
            <translation>A file inside an archive cannot be copied to the merge folder; nothing is written into an archive: </translation>
        </message>
        <message>
            <source>
には別のコピーが書き込み中です。そのコピーが終わってからもう一度コピーしてください</source>
            <translation>
is being written by another copy. Copy again once that copy has ended</translation>
        </message>
        <message>
            <source>ディレクトリ</source>
            <translation>folder</translation>
        </message>
        <message>
            <source>名前付きパイプ (FIFO)</source>
            <translation>named pipe (FIFO)</translation>
        </message>
        <message>
            <source>ソケット</source>
            <translation>socket</translation>
        </message>
        <message>
            <source>キャラクタデバイス</source>
            <translation>character device</translation>
        </message>
        <message>
            <source>ブロックデバイス</source>
            <translation>block device</translation>
        </message>
        <message>
            <source>ファイル</source>
            <translation>file</translation>
        </message>
        <message>
            <source>コピーに失敗しました
</source>
            <translation>The copy failed.
</translation>
        </message>
        <message>
            <source>コピー</source>
            <translation>Copy</translation>
        </message>
        <message>
            <source>コピーしました
</source>
            <translation>Copied.
</translation>
        </message>
        <message>
            <source>コピーしました
(このファイルシステムはアクセス権または更新日時を保持できません)</source>
            <translation>Copied.
(This file system cannot keep the permissions or the modification time.)</translation>
        </message>
        <message>
            <source>ディレクトリが掘れません
</source>
            <translation>Cannot create the folder.
</translation>
        </message>
        <message>
            <source> はディレクトリではありません</source>
            <translation> is not a folder.</translation>
        </message>
        <message>
            <source>ディレクトリ作成</source>
            <translation>Create Folder</translation>
        </message>
        <message>
            <source> は</source>
            <translation> is a </translation>
        </message>
        <message>
            <source>です</source>
            <translation>.</translation>
        </message>
        <message>
            <source>新ファイルがコピー中に変更されました。マージファイルは元のままです</source>
            <translation>The new file changed while it was copied. The merge file is as it was.</translation>
        </message>
        <message>
            <source>コピー中にマージディレクトリが移動されました。マージファイルは元のままです</source>
            <translation>The merge folder was moved during the copy. The merge file is as it was.</translation>
        </message>
        <message>
            <source>ゴミ箱に移せません (%1)。バックアップなしで上書きしてもよろしいですか</source>
            <translation>Cannot move the file to the trash (%1). Overwrite it without a backup?</translation>
        </message>
        <message>
            <source>ゴミ箱に移しました
</source>
            <translation>Moved to the trash
</translation>
        </message>
        <message>
            <source>マージファイルが比較の後で変更されました。マージファイルは元のままです</source>
            <translation>The merge file was changed after the comparison. The merge file is as it was</translation>
        </message>
    </context>
    <context>
        <name>PopupMenu</name>
        <message>
            <source>右クリック</source>
            <translation>Text</translation>
        </message>
        <message>
            <source>行コピー</source>
            <translation>Copy Lines</translation>
        </message>
        <message>
            <source>領域コピー</source>
            <translation>Copy</translation>
        </message>
        <message>
            <source>前を検索</source>
            <translation>Previous Change</translation>
        </message>
        <message>
            <source>次を検索</source>
            <translation>Next Change</translation>
        </message>
        <message>
            <source>右クリック2</source>
            <translation>Result</translation>
        </message>
        <message>
            <source>プロパティ</source>
            <translation>Properties</translation>
        </message>
        <message>
            <source>選択をマージディレクトリへコピー…</source>
            <translation>Copy selection to merge folder…</translation>
        </message>
    </context>
    <context>
        <name>ResultListModel</name>
        <message>
            <source>[変更] </source>
            <translation>[Changed] </translation>
        </message>
        <message>
            <source>[追加] </source>
            <translation>[Added] </translation>
        </message>
        <message>
            <source>[削除] </source>
            <translation>[Deleted] </translation>
        </message>
        <message>
            <source>[不可] </source>
            <translation>[Unreadable] </translation>
        </message>
        <message>
            <source>[移動] </source>
            <translation>[Moved] </translation>
        </message>
        <message>
            <source>旧と同じ</source>
            <translation>same as old</translation>
        </message>
        <message>
            <source>新と同じ</source>
            <translation>same as new</translation>
        </message>
        <message>
            <source>新旧と異なる</source>
            <translation>differs from both</translation>
        </message>
        <message>
            <source>なし</source>
            <translation>missing</translation>
        </message>
        <message>
            <source>読めません: %1</source>
            <translation>unreadable: %1</translation>
        </message>
        <message>
            <source>  (マージ: %1)</source>
            <translation>  (merge: %1)</translation>
        </message>
        <message>
            <source>変更</source>
            <translation>Changed</translation>
        </message>
        <message>
            <source>追加</source>
            <translation>Added</translation>
        </message>
        <message>
            <source>削除</source>
            <translation>Deleted</translation>
        </message>
        <message>
            <source>不可</source>
            <translation>Unreadable</translation>
        </message>
        <message>
            <source>移動</source>
            <translation>Moved</translation>
        </message>
        <message>
            <source>読めません</source>
            <translation>unreadable</translation>
        </message>
    </context>
    <context>
        <name>ResultTreeModel</name>
        <message>
            <source> (新のみ)</source>
            <translation> (new only)</translation>
        </message>
        <message>
            <source> (旧のみ)</source>
            <translation> (old only)</translation>
        </message>
    </context>
    <context>
        <name>ResultPane</name>
        <message>
            <source>名前で絞り込み</source>
            <translation>Filter by name</translation>
        </message>
    </context>
    <context>
        <name>RunTexts</name>
        <message>
            <source>アーカイブを読めません: %1
%2</source>
            <translation>The archive cannot be read: %1
%2</translation>
        </message>
        <message>
            <source>Pass 1: ディレクトリ検索
</source>
            <translation>Pass 1: reading folders
</translation>
        </message>
        <message>
            <source>Pass 2: 新規・更新ファイル検索
 </source>
            <translation>Pass 2: new and changed files
 </translation>
        </message>
        <message>
            <source>Pass 3: 削除ファイル検索
 </source>
            <translation>Pass 3: deleted files
 </translation>
        </message>
        <message>
            <source>Pass 4: 移動ファイル検索
 </source>
            <translation>Pass 4: moved files
 </translation>
        </message>
        <message>
            <source>新旧ディレクトリが同じです</source>
            <translation>The new and the old folder are the same.</translation>
        </message>
        <message>
            <source>マージディレクトリを指定してください</source>
            <translation>Please give the merge folder.</translation>
        </message>
        <message>
            <source>マージディレクトリが新旧ディレクトリと同じか、その中にあります</source>
            <translation>The merge folder is the new or the old folder, or lies inside one of them.</translation>
        </message>
        <message>
            <source>ディレクトリを指定してください</source>
            <translation>Choose an existing new and old folder.</translation>
        </message>
        <message>
            <source>中止しました</source>
            <translation>Stopped</translation>
        </message>
        <message>
            <source>検索終了</source>
            <translation>Finished</translation>
        </message>
    </context>
    <context>
        <name>TreeMerge</name>
        <message>
            <source>アーカイブの中のファイルです。アーカイブには書き込まないため、そのままにしました</source>
            <translation>A file inside an archive: left as it is, since nothing is written into an archive</translation>
        </message>
        <message>
            <source>ゴミ箱に移せないため、マージファイルは元のままです (%1)</source>
            <translation>no trash takes the old file: the merge file is as it was (%1)</translation>
        </message>
        <message>
            <source>読む間にファイルが変更されました。マージファイルは元のままです</source>
            <translation>a file changed while it was read: the merge file is as it was</translation>
        </message>
        <message>
            <source>比較の後でマージファイルが変更されました。マージファイルは元のままです</source>
            <translation>the merge file changed after the comparison: it is as it was</translation>
        </message>
        <message>
            <source>書き込む間にマージディレクトリが移動されました。マージファイルは元のままです</source>
            <translation>the merge folder was moved while it was written: the merge file is as it was</translation>
        </message>
        <message>
            <source>別のコピーがこのディレクトリに書き込み中です。マージファイルは元のままです</source>
            <translation>another copy is writing into this folder: the merge file is as it was</translation>
        </message>
        <message>
            <source>途中の階層がシンボリックリンクです。まとめてのマージはリンクをたどりません</source>
            <translation>a folder on the way is a symbolic link, which merging the whole tree does not follow</translation>
        </message>
        <message>
            <source>途中の階層がディレクトリではありません</source>
            <translation>a folder on the way is not a folder</translation>
        </message>
        <message>
            <source>マージファイルの場所にファイルでないものがあります</source>
            <translation>something that is not a file stands at the merge file</translation>
        </message>
        <message>
            <source>新ファイルを読めません: %1</source>
            <translation>cannot read the new file: %1</translation>
        </message>
        <message>
            <source>書き込めません。マージファイルは元のままです (%1)</source>
            <translation>cannot write: the merge file is as it was (%1)</translation>
        </message>
        <message>
            <source>衝突が %1 個あります。そのままにしました</source>
            <translation>%1 conflict(s): left as it is</translation>
        </message>
        <message>
            <source>バイナリファイルはマージできません。そのままにしました</source>
            <translation>a binary file cannot be merged: left as it is</translation>
        </message>
        <message>
            <source>新では削除されましたが、マージファイルに変更があります。そのままにしました</source>
            <translation>deleted in the new folder, but the merge file has local edits: left as it is</translation>
        </message>
        <message>
            <source>読めません (%1)。そのままにしました</source>
            <translation>cannot be read (%1): left as it is</translation>
        </message>
        <message>
            <source>読めないファイルがあります。そのままにしました</source>
            <translation>a file cannot be read: left as it is</translation>
        </message>
        <message>
            <source>新では移動されたファイルです。マージファイルは元の場所のままにしました</source>
            <translation>moved in the new folder: the merge file is left at its old path</translation>
        </message>
        <message>
            <source>コピー %1、マージ %2、ゴミ箱へ %3、新と同じ %4、衝突 %5、そのまま %6、失敗 %7</source>
            <translation>copied %1, merged %2, to the trash %3, already new %4, conflicts %5, left %6, failed %7</translation>
        </message>
    </context>
</TS>
