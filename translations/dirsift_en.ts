<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
    <context>
        <name>CCompareDlg</name>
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
            <source>レポートを書き込めません: %1
%2</source>
            <translation>Cannot write the report: %1
%2</translation>
        </message>
        <message>
            <source>レポートを開けません: %1</source>
            <translation>Cannot open the report: %1</translation>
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
    </context>
    <context>
        <name>CMergeViewDlg</name>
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
        <name>MergeMessages</name>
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
    </context>
    <context>
        <name>RunTexts</name>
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
            <source>新旧ディレクトリが同じです</source>
            <translation>The new and the old folder are the same.</translation>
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
</TS>
