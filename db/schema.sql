-- The seven tables of the race system. Text compares without regard to letter case and
-- ignores trailing blanks (utf8mb4_general_ci), as the screens expect.
-- Surrogate `id` columns keep insertion order wherever "the order the database returns"
-- matters (answer records, circuit points, participants, race records).

CREATE TABLE IF NOT EXISTS t_peserta (
    id          INT AUTO_INCREMENT PRIMARY KEY,
    id_peserta  VARCHAR(255) NOT NULL,
    pass        VARCHAR(255) NOT NULL DEFAULT '',
    nama        VARCHAR(255) NOT NULL DEFAULT '',
    kelas       VARCHAR(255) NULL,
    warna       INT NULL,
    kategori    VARCHAR(255) NULL,
    UNIQUE KEY uq_peserta_id (id_peserta)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS t_penyisihan (
    id           INT AUTO_INCREMENT PRIMARY KEY,
    id_race_det  VARCHAR(255) NOT NULL DEFAULT '',
    aktif        VARCHAR(8) NULL,
    lama         INT NULL,
    max_salah    INT NULL,
    max_bypass   INT NULL,
    hit_mundur   VARCHAR(16) NULL,
    mode_jawab   VARCHAR(8) NULL,
    wkt          INT NULL,
    sisawkt      INT NULL,
    wkt_mulai    VARCHAR(8) NULL,
    currenttime  VARCHAR(8) NULL,
    kendali      VARCHAR(8) NULL,
    -- The session clock on the database server's time: the moment the elapsed count is 0
    -- (in the future while the start countdown runs), the moment a pause (or the stop)
    -- began (NULL while running), and the milliseconds of the pauses that ended. Every
    -- screen derives the elapsed and remaining time from these and the server's NOW(3); any
    -- server-role program continues the clock from them.
    clock_start  DATETIME(3) NULL,
    paused_at    DATETIME(3) NULL,
    paused_ms    BIGINT NOT NULL DEFAULT 0,
    KEY ix_penyisihan_race (id_race_det, aktif)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS t_race (
    id           INT AUTO_INCREMENT PRIMARY KEY,
    id_race_det  VARCHAR(255) NOT NULL DEFAULT '',
    id_peserta   VARCHAR(255) NOT NULL DEFAULT '',
    tgl_race     DATE NULL,
    kd_paket     VARCHAR(255) NULL,
    kd_sirkuit   VARCHAR(255) NULL,
    lama         INT NULL,
    maks_salah   INT NULL,
    maks_bypass  INT NULL,
    ijin         INT NULL,
    nourut       INT NULL,
    Status       VARCHAR(16) NULL,
    keterangan   VARCHAR(16) NULL,
    skor         INT NOT NULL DEFAULT 0,
    benar        DOUBLE NOT NULL DEFAULT 0,
    salah        DOUBLE NOT NULL DEFAULT 0,
    tot_bypass   INT NOT NULL DEFAULT 0,
    totalsoal    INT NOT NULL DEFAULT 0,
    sisa_wkt     INT NOT NULL DEFAULT 0,
    kecepatan    DOUBLE NOT NULL DEFAULT 0,
    -- The database server's time of reaching the finish: finishers rank in this order.
    finish_at    DATETIME(3) NULL,
    -- The time of the row's last write (the standings' change counter, chg, replaced it as
    -- the pollers' watermark).
    updated_at   TIMESTAMP(6) NOT NULL DEFAULT CURRENT_TIMESTAMP(6) ON UPDATE CURRENT_TIMESTAMP(6),
    -- Presence: the database server's time at the last sign of life of the race screen that
    -- holds the record, and that screen's own id (a newer login replaces it).
    last_seen    DATETIME(3) NULL,
    screen_uid   CHAR(36) NULL,
    KEY ix_race_record (id_race_det, id_peserta),
    KEY ix_race_standings (id_race_det, kd_sirkuit, skor),
    KEY ix_race_participant (id_peserta, id_race_det)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS t_det_race (
    id           BIGINT AUTO_INCREMENT PRIMARY KEY,
    id_race_det  VARCHAR(255) NOT NULL DEFAULT '',
    id_peserta   VARCHAR(255) NOT NULL DEFAULT '',
    soal         VARCHAR(1000) NULL,
    jwbsiswa     VARCHAR(1000) NULL,
    `key`        VARCHAR(1000) NULL,
    bypass       INT NOT NULL DEFAULT 0,
    nilai        INT NOT NULL DEFAULT 0,
    ket          VARCHAR(16) NULL,
    -- Set by the race screen to store an answer exactly once when it has to be sent again
    -- after the connection was lost; NULL for rows written by anything else.
    answer_uid   CHAR(36) NULL,
    -- When the answer was given: the session's elapsed seconds as the pupil's screen knew
    -- them at typing, and the database server's time when the row was stored.
    given_wkt    INT NULL,
    stored_at    DATETIME(3) NULL,
    KEY ix_det_race_record (id_race_det, id_peserta),
    UNIQUE KEY uq_det_race_answer (answer_uid)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS t_paket (
    id            INT AUTO_INCREMENT PRIMARY KEY,
    indeks_paket  VARCHAR(16) NULL,
    kd_paket      VARCHAR(255) NULL,
    nm_paket      VARCHAR(255) NULL,
    bil_negatif   DOUBLE NULL,
    batas_bawah   INT NULL,
    batas_atas    DOUBLE NULL,
    KEY ix_paket_indeks (indeks_paket)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS t__sirkuit (
    kd_sirkuit  VARCHAR(64) NOT NULL PRIMARY KEY,
    totaltitik  INT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS t_det_sirkuit (
    id          INT AUTO_INCREMENT PRIMARY KEY,
    kd_sirkuit  VARCHAR(64) NOT NULL,
    skor        INT NOT NULL,
    pos_X       INT NOT NULL,
    pos_Y       INT NOT NULL,
    UNIQUE KEY uq_det_sirkuit (kd_sirkuit, skor)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Columns added after the first release: existing databases gain them in place.
ALTER TABLE t_penyisihan ADD COLUMN IF NOT EXISTS clock_start DATETIME(3) NULL;
ALTER TABLE t_penyisihan ADD COLUMN IF NOT EXISTS paused_at DATETIME(3) NULL;
ALTER TABLE t_penyisihan ADD COLUMN IF NOT EXISTS paused_ms BIGINT NOT NULL DEFAULT 0;
ALTER TABLE t_race ADD COLUMN IF NOT EXISTS finish_at DATETIME(3) NULL;
ALTER TABLE t_race ADD COLUMN IF NOT EXISTS last_seen DATETIME(3) NULL;
-- The participant's own database account (store/PupilAccounts.h names it); NULL until made.
-- One account per participant: two ids that the program's naming would fold together are
-- refused rather than sharing one.
ALTER TABLE t_peserta ADD COLUMN IF NOT EXISTS akun VARCHAR(80) NULL;
ALTER TABLE t_peserta ADD UNIQUE KEY IF NOT EXISTS uq_peserta_akun (akun);
ALTER TABLE t_race ADD COLUMN IF NOT EXISTS screen_uid CHAR(36) NULL;
ALTER TABLE t_det_race ADD COLUMN IF NOT EXISTS given_wkt INT NULL;
ALTER TABLE t_det_race ADD COLUMN IF NOT EXISTS stored_at DATETIME(3) NULL;
-- What kind of question each answer row was for, recorded once when the row is written (see
-- zun_jenis at the end of this file): the views across races read these, never the text.
ALTER TABLE t_det_race ADD COLUMN IF NOT EXISTS jenis TINYINT NULL;
ALTER TABLE t_det_race ADD COLUMN IF NOT EXISTS operasi CHAR(1) NULL;
ALTER TABLE t_det_race ADD COLUMN IF NOT EXISTS bentuk VARCHAR(64) NULL;
ALTER TABLE t_det_race ADD COLUMN IF NOT EXISTS kd_model VARCHAR(255) NULL;
-- A pupil's history across races and the class view read only this index (it holds every
-- column they count), not the answer rows; and the races of a date range.
ALTER TABLE t_det_race ADD INDEX IF NOT EXISTS ix_det_race_kinds
    (id_peserta, id_race_det, jenis, operasi, nilai, bypass, given_wkt, bentuk);
ALTER TABLE t_race ADD INDEX IF NOT EXISTS ix_race_date (tgl_race, id_peserta);
-- The database server's time the record last went to "S" (NULL while it has not ended):
-- answers given after it are not taken from a pupil's machine.
ALTER TABLE t_race ADD COLUMN IF NOT EXISTS ended_at DATETIME(3) NULL;

-- The standings' change counter: every write that changes what the standings show gives the
-- record the next value of its session's counter (t_race.chg), so a screen reads only the
-- records with a value above the highest it has seen. The counter row stays locked until
-- the writing transaction commits, so changes commit in counter order and none is skipped.
CREATE TABLE IF NOT EXISTS t_race_changes (
    id_race_det  VARCHAR(255) NOT NULL PRIMARY KEY,
    counter      BIGINT NOT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
ALTER TABLE t_race ADD COLUMN IF NOT EXISTS chg BIGINT NOT NULL DEFAULT 0;
ALTER TABLE t_race ADD INDEX IF NOT EXISTS ix_race_chg (id_race_det, chg);
-- The index of the former watermark: nothing reads by it, and every write of a record moved it.
ALTER TABLE t_race DROP INDEX IF EXISTS ix_race_changed;
-- (The statements inside a trigger body share its lines: a line ending in ";" ends a
-- statement of this file.)
CREATE OR REPLACE TRIGGER t_race_chg_insert BEFORE INSERT ON t_race FOR EACH ROW BEGIN
    INSERT INTO t_race_changes (id_race_det, counter) VALUES (NEW.id_race_det, 1)
        ON DUPLICATE KEY UPDATE counter = counter + 1
    ; SET NEW.chg = (SELECT counter FROM t_race_changes WHERE id_race_det = NEW.id_race_det)
    ; END;
-- Presence and other columns the standings do not show leave the counter alone; texts
-- compare by their bytes, so a change of letter case counts. So does the remaining time and
-- speed a racing screen writes every 800 ms while its record stays "Race": the screens rank
-- a racing record with the session's remaining time they read themselves, and the class
-- view re-reads every record once a second; counting those writes would make every screen
-- re-read every racing record every second.
CREATE OR REPLACE TRIGGER t_race_chg_update BEFORE UPDATE ON t_race FOR EACH ROW BEGIN
    IF NOT (BINARY OLD.id_race_det <=> BINARY NEW.id_race_det
            AND BINARY OLD.id_peserta <=> BINARY NEW.id_peserta
            AND BINARY OLD.kd_sirkuit <=> BINARY NEW.kd_sirkuit
            AND BINARY OLD.Status <=> BINARY NEW.Status
            AND BINARY OLD.keterangan <=> BINARY NEW.keterangan
            AND OLD.ijin <=> NEW.ijin AND OLD.skor <=> NEW.skor
            AND OLD.benar <=> NEW.benar AND OLD.salah <=> NEW.salah
            AND OLD.finish_at <=> NEW.finish_at
            AND ((OLD.sisa_wkt <=> NEW.sisa_wkt AND OLD.kecepatan <=> NEW.kecepatan)
                 OR BINARY NEW.Status <=> BINARY 'Race')) THEN
        INSERT INTO t_race_changes (id_race_det, counter) VALUES (NEW.id_race_det, 1)
            ON DUPLICATE KEY UPDATE counter = counter + 1
        ; SET NEW.chg = (SELECT counter FROM t_race_changes WHERE id_race_det = NEW.id_race_det)
    ; END IF
    ; END;

-- The end of a record is stamped whoever ends it (a pupil's screen, the teacher's stop), and
-- cleared when the teacher lets the pupil in again.
CREATE OR REPLACE TRIGGER t_race_ended BEFORE UPDATE ON t_race FOR EACH ROW BEGIN
    IF COALESCE(NEW.Status = 'S', 0) AND NOT COALESCE(OLD.Status = 'S', 0) THEN
        SET NEW.ended_at = NOW(3)
    ; ELSEIF NOT COALESCE(NEW.Status = 'S', 0) THEN
        SET NEW.ended_at = NULL
    ; END IF
    ; END;

-- The claims of logged-in pupils: the SHA-256 of each token the login issued, and whose it is.
-- Only the definer-rights functions below read or write it.
CREATE TABLE IF NOT EXISTS t_klaim (
    token_hash  CHAR(64) NOT NULL PRIMARY KEY,
    id_peserta  VARCHAR(255) NOT NULL,
    dibuat      DATETIME(3) NOT NULL,
    KEY ix_klaim_dibuat (dibuat)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Failed logins, per participant id ("id:" and the id, compared as participants' ids are) and
-- per client address ("host:" and the host part of USER()): how many within the window, and
-- until when further attempts are refused. Only the definer-rights login function reads or writes it; every
-- time in it is the database server's own.
CREATE TABLE IF NOT EXISTS t_login_gagal (
    kunci          VARCHAR(320) NOT NULL PRIMARY KEY,
    gagal          INT NOT NULL DEFAULT 0,
    terakhir       DATETIME(3) NOT NULL,
    tunggu_sampai  DATETIME(3) NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- What the pupils' account may read: every table but t_klaim and t_login_gagal, and t_peserta
-- without its passwords. The account has SELECT on these views only (granted by `zunctl db init`).
CREATE OR REPLACE SQL SECURITY DEFINER VIEW v_peserta AS
    SELECT id, id_peserta, nama, kelas, warna, kategori FROM t_peserta;
CREATE OR REPLACE SQL SECURITY DEFINER VIEW v_penyisihan AS SELECT * FROM t_penyisihan;
CREATE OR REPLACE SQL SECURITY DEFINER VIEW v_race AS SELECT * FROM t_race;
CREATE OR REPLACE SQL SECURITY DEFINER VIEW v_det_race AS SELECT * FROM t_det_race;
CREATE OR REPLACE SQL SECURITY DEFINER VIEW v_paket AS SELECT * FROM t_paket;
CREATE OR REPLACE SQL SECURITY DEFINER VIEW v__sirkuit AS SELECT * FROM t__sirkuit;
CREATE OR REPLACE SQL SECURITY DEFINER VIEW v_det_sirkuit AS SELECT * FROM t_det_sirkuit;
-- The standings as the race screens read them, written only here: every record with the name
-- and colour of its participant (a screen's complete read), and every record without them (a
-- read of what changed since: one table, and the screen has the names from its complete
-- read). A reader takes the first sixteen columns; the session's code comes last, for the
-- reader's WHERE.
CREATE OR REPLACE SQL SECURITY DEFINER VIEW v_klasemen AS
    SELECT t_race.id, t_race.id_peserta, t_peserta.nama, NULL AS kelas, t_peserta.warna,
           t_race.kd_sirkuit, t_race.Status, t_race.ijin, t_race.skor, t_race.sisa_wkt,
           t_race.chg, NULL AS benar, NULL AS salah, NULL AS kecepatan, NULL AS keterangan,
           DATE_FORMAT(t_race.finish_at, '%Y-%m-%d %H:%i:%s.%f') AS selesai, t_race.id_race_det
        FROM t_race INNER JOIN t_peserta ON t_peserta.id_peserta = t_race.id_peserta;
CREATE OR REPLACE SQL SECURITY DEFINER VIEW v_klasemen_berubah AS
    SELECT id, id_peserta, NULL AS nama, NULL AS kelas, NULL AS warna, kd_sirkuit, Status, ijin,
           skor, sisa_wkt, chg, NULL AS benar, NULL AS salah, NULL AS kecepatan,
           NULL AS keterangan, DATE_FORMAT(finish_at, '%Y-%m-%d %H:%i:%s.%f') AS selesai,
           id_race_det
        FROM t_race;

-- Participants' passwords: "$sha2i$ROUNDS$SALT$HASH", where SALT is 32 random hex digits of
-- the row and HASH is SHA-256 applied ROUNDS times, first to SALT + the password in upper case
-- (logins ignore letter case), then to the previous hash + SALT. The server computes it, so the
-- login check never needs a hash on a pupil's machine. Rows of the earlier argon2id form
-- ("$argon2...") are converted by the teacher's program (see store/Participants.cpp).
DELIMITER $$
CREATE OR REPLACE FUNCTION zun_hash(p_plain MEDIUMTEXT, p_salt VARCHAR(64), p_rounds INT)
RETURNS CHAR(64) DETERMINISTIC NO SQL SQL SECURITY DEFINER
BEGIN
    DECLARE h CHAR(64) DEFAULT SHA2(CONCAT(p_salt, UPPER(p_plain)), 256);
    DECLARE i INT DEFAULT 1;
    WHILE i < p_rounds DO
        SET h = SHA2(CONCAT(h, p_salt), 256);
        SET i = i + 1;
    END WHILE;
    RETURN h;
END$$

CREATE OR REPLACE FUNCTION zun_hash_baru(p_plain MEDIUMTEXT)
RETURNS VARCHAR(255) NOT DETERMINISTIC NO SQL SQL SECURITY DEFINER
BEGIN
    DECLARE salt CHAR(32) DEFAULT LOWER(HEX(RANDOM_BYTES(16)));
    RETURN CONCAT('$sha2i$10000$', salt, '$', zun_hash(p_plain, salt, 10000));
END$$

CREATE OR REPLACE FUNCTION zun_cocok(p_stored VARCHAR(255), p_plain MEDIUMTEXT)
RETURNS INT DETERMINISTIC NO SQL SQL SECURITY DEFINER
BEGIN
    DECLARE rounds INT;
    DECLARE salt VARCHAR(64);
    IF p_stored IS NULL OR p_stored NOT LIKE '$sha2i$%$%$%' THEN
        RETURN 0;
    END IF;
    SET rounds = CAST(SUBSTRING_INDEX(SUBSTRING_INDEX(p_stored, '$', 3), '$', -1) AS UNSIGNED);
    SET salt = SUBSTRING_INDEX(SUBSTRING_INDEX(p_stored, '$', 4), '$', -1);
    IF rounds < 1 OR rounds > 1000000 THEN
        RETURN 0;
    END IF;
    RETURN BINARY SUBSTRING_INDEX(p_stored, '$', -1) = BINARY zun_hash(p_plain, salt, rounds);
END$$

-- The seconds a key must still wait before its next login attempt (0: none).
CREATE OR REPLACE FUNCTION zun_login_tunggu(p_kunci VARCHAR(320))
RETURNS INT NOT DETERMINISTIC READS SQL DATA SQL SECURITY DEFINER
BEGIN
    DECLARE sampai DATETIME(3) DEFAULT NULL;
    SELECT MIN(tunggu_sampai) INTO sampai FROM t_login_gagal WHERE kunci = p_kunci;
    IF sampai IS NULL OR sampai <= NOW(3) THEN
        RETURN 0;
    END IF;
    RETURN CEIL(TIMESTAMPDIFF(MICROSECOND, NOW(3), sampai) / 1000000);
END$$

-- Counts one failed attempt of a key. Failures within 15 minutes of the previous one add up;
-- from the threshold on, each one refuses further attempts for 1, 2, 4, ... seconds, at most 60.
CREATE OR REPLACE PROCEDURE zun_login_gagal(p_kunci VARCHAR(320), p_batas INT)
MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
    INSERT INTO t_login_gagal (kunci, gagal, terakhir, tunggu_sampai)
        VALUES (p_kunci, 1, NOW(3), NULL)
        ON DUPLICATE KEY UPDATE
            gagal = IF(terakhir < NOW(3) - INTERVAL 15 MINUTE, 1, gagal + 1),
            terakhir = NOW(3);
    UPDATE t_login_gagal
        SET tunggu_sampai = NOW(3) + INTERVAL LEAST(60, POW(2, LEAST(gagal - p_batas, 6))) SECOND
        WHERE kunci = p_kunci AND gagal >= p_batas;
END$$

-- The login: a new claim token for the one participant with this id and password; '' for an
-- unknown id or a wrong password; 'LAMA' for a row still in the argon2id form, which only the
-- teacher's program can check; 'TUNGGU:' and the seconds to wait while the id or the client's
-- address is refused after too many failures (5 for an id, 20 for an address, whose machine
-- may serve several pupils). A refused attempt checks no password and counts nothing. A
-- login that succeeds clears its id's failures, not its address's: a pupil's own login would
-- otherwise reset the count of guesses at others' passwords. Only the token's hash is kept.
CREATE OR REPLACE FUNCTION zun_masuk(p_id MEDIUMTEXT, p_pass MEDIUMTEXT)
RETURNS VARCHAR(64) NOT DETERMINISTIC MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
    DECLARE n INT;
    DECLARE stored VARCHAR(255);
    DECLARE owner VARCHAR(255);
    DECLARE token CHAR(64);
    DECLARE kunci_id VARCHAR(320);
    DECLARE kunci_host VARCHAR(320);
    DECLARE tunggu INT;
    SET kunci_id = CONCAT('id:', LEFT(p_id, 255));
    SET kunci_host = CONCAT('host:', SUBSTRING_INDEX(USER(), '@', -1));
    SET tunggu = GREATEST(zun_login_tunggu(kunci_id), zun_login_tunggu(kunci_host));
    IF tunggu > 0 THEN
        RETURN CONCAT('TUNGGU:', tunggu);
    END IF;
    SELECT COUNT(*), MIN(pass), MIN(id_peserta) INTO n, stored, owner
        FROM t_peserta WHERE id_peserta = p_id;
    IF n = 1 AND stored LIKE '$argon2%' THEN
        RETURN 'LAMA';
    END IF;
    IF n <> 1 OR zun_cocok(stored, p_pass) = 0 THEN
        CALL zun_login_gagal(kunci_id, 5);
        CALL zun_login_gagal(kunci_host, 20);
        RETURN '';
    END IF;
    -- A plain read first: a delete of a key that is not there would lock the gap around it.
    IF EXISTS (SELECT 1 FROM t_login_gagal WHERE kunci = kunci_id) THEN
        DELETE FROM t_login_gagal WHERE kunci = kunci_id;
    END IF;
    SET token = LOWER(HEX(RANDOM_BYTES(32)));
    -- Expired claims are removed by the teacher's session set-up, not here: a range delete in
    -- every login locks the whole index of an empty table, and a class logging in at once
    -- then deadlocks itself.
    INSERT INTO t_klaim (token_hash, id_peserta, dibuat) VALUES (SHA2(token, 256), owner, NOW(3));
    RETURN token;
END$$

-- The participant whose own database account runs this session; NULL for every other account.
-- USER() is the account the client logged in as (in a definer-rights function CURRENT_USER()
-- is the definer); the server holds no anonymous account, so its name is the account's.
CREATE OR REPLACE FUNCTION zun_akun_peserta()
RETURNS VARCHAR(255) NOT DETERMINISTIC READS SQL DATA SQL SECURITY DEFINER
BEGIN
    DECLARE v_akun VARCHAR(80) DEFAULT SUBSTRING_INDEX(USER(), '@', 1);
    DECLARE owner VARCHAR(255) DEFAULT NULL;
    IF v_akun LIKE 'zp\_%' THEN
        SELECT MIN(id_peserta) INTO owner FROM t_peserta WHERE akun = v_akun;
    END IF;
    RETURN owner;
END$$

-- Whose record a race function works on: the participant of the session's own account, whatever
-- token it gives; on any other account the participant a claim token was issued to (a login
-- through zun_masuk), and an error for any other token and for a claim older than two days.
CREATE OR REPLACE FUNCTION zun_pemilik(p_token VARCHAR(64))
RETURNS VARCHAR(255) NOT DETERMINISTIC READS SQL DATA SQL SECURITY DEFINER
BEGIN
    DECLARE owner VARCHAR(255) DEFAULT zun_akun_peserta();
    IF owner IS NOT NULL THEN
        RETURN owner;
    END IF;
    SELECT MIN(id_peserta) INTO owner FROM t_klaim
        WHERE token_hash = SHA2(p_token, 256) AND dibuat >= NOW(3) - INTERVAL 2 DAY;
    IF owner IS NULL THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Login tidak berlaku lagi: masuk kembali';
    END IF;
    RETURN owner;
END$$

-- Registration: a new participant whose password the server hashes.
CREATE OR REPLACE FUNCTION zun_daftar(p_id MEDIUMTEXT, p_pass MEDIUMTEXT,
                                      p_nama MEDIUMTEXT, p_kelas MEDIUMTEXT, p_warna INT,
                                      p_kategori MEDIUMTEXT)
RETURNS INT NOT DETERMINISTIC MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
    INSERT INTO t_peserta (id_peserta, nama, kelas, pass, warna, kategori)
        VALUES (p_id, p_nama, p_kelas, zun_hash_baru(p_pass), p_warna, p_kategori);
    RETURN ROW_COUNT();
END$$

-- Whether a record's race has ended: Status "S" (finished, out, time up, stopped by the
-- teacher). A pupil's screen never moves such a record back to "M" or "Race", whichever way
-- it closes and however late its writes arrive.
CREATE OR REPLACE FUNCTION zun_berakhir(p_status VARCHAR(16))
RETURNS INT DETERMINISTIC NO SQL SQL SECURITY DEFINER
BEGIN
    RETURN COALESCE(p_status = 'S', 0);
END$$

-- The keterangan a pupil's write leaves (p_new NULL keeps it): once the record ended, only a
-- final ending ("Finish", "Out", "Game Over", "Dihentikan") may still go in, and only while
-- none is there, so the first ending stays.
CREATE OR REPLACE FUNCTION zun_keterangan_baru(p_status VARCHAR(16), p_old VARCHAR(16),
                                               p_new VARCHAR(16))
RETURNS VARCHAR(16) DETERMINISTIC NO SQL SQL SECURITY DEFINER
BEGIN
    IF p_new IS NULL THEN
        RETURN p_old;
    END IF;
    IF zun_berakhir(p_status) AND (COALESCE(p_old IN ('Finish', 'Out', 'Game Over', 'Dihentikan'), 0)
            OR NOT COALESCE(p_new IN ('Finish', 'Out', 'Game Over', 'Dihentikan'), 0)) THEN
        RETURN p_old;
    END IF;
    RETURN p_new;
END$$

-- The session's elapsed seconds on the database server's clock at p_at (NULL: now): from the
-- stored start, less the pauses that ended (paused_ms), standing still while paused; the
-- session's stored seconds when no start is stored; 0 before the start and for an unknown
-- session.
CREATE OR REPLACE FUNCTION zun_detik(p_race VARCHAR(255), p_at DATETIME(3))
RETURNS INT NOT DETERMINISTIC READS SQL DATA SQL SECURITY DEFINER
BEGIN
    DECLARE started DATETIME(3) DEFAULT NULL;
    DECLARE paused DATETIME(3) DEFAULT NULL;
    DECLARE paused_before BIGINT DEFAULT 0;
    DECLARE stored INT DEFAULT NULL;
    DECLARE moment DATETIME(3) DEFAULT COALESCE(p_at, NOW(3));
    DECLARE CONTINUE HANDLER FOR NOT FOUND SET stored = NULL;
    SELECT clock_start, paused_at, paused_ms, wkt INTO started, paused, paused_before, stored
        FROM t_penyisihan WHERE id_race_det = p_race ORDER BY id LIMIT 1;
    IF started IS NULL THEN
        RETURN GREATEST(COALESCE(stored, 0), 0);
    END IF;
    IF paused IS NOT NULL AND paused < moment THEN
        SET moment = paused;
    END IF;
    RETURN GREATEST(0, FLOOR((TIMESTAMPDIFF(MICROSECOND, started, moment)
                              - COALESCE(paused_before, 0) * 1000) / 1000000));
END$$

-- Whether an answer marked right may stand: 0 when the question is a sum, difference or
-- product of two whole numbers ("12+7", "30-45", "6x7") and the answer, read as a number with
-- "," or "." as decimal separator, is not its result; 1 for every other question, whose
-- marking stays the screen's.
CREATE OR REPLACE FUNCTION zun_periksa(p_soal VARCHAR(1000), p_jwb VARCHAR(1000))
RETURNS INT DETERMINISTIC NO SQL SQL SECURITY DEFINER
BEGIN
    DECLARE q VARCHAR(1000) DEFAULT REPLACE(p_soal, '×', 'x');
    DECLARE a VARCHAR(1000) DEFAULT TRIM(p_jwb);
    DECLARE op VARCHAR(1);
    DECLARE x DECIMAL(20, 0);
    DECLARE y DECIMAL(20, 0);
    DECLARE r DECIMAL(40, 0);
    IF q IS NULL OR NOT q REGEXP '^[0-9]{1,9}[-+xX][0-9]{1,9}$' THEN
        RETURN 1;
    END IF;
    SET op = LOWER(REGEXP_SUBSTR(q, '[-+xX]'));
    SET x = CAST(REGEXP_SUBSTR(q, '^[0-9]+') AS DECIMAL(20, 0));
    SET y = CAST(REGEXP_SUBSTR(q, '[0-9]+$') AS DECIMAL(20, 0));
    SET r = CASE op WHEN '+' THEN x + y WHEN '-' THEN x - y ELSE x * y END;
    IF a IS NULL OR NOT a REGEXP '^[-+]?[0-9]{1,30}([.,][0-9]{0,30})?$' THEN
        RETURN 0;
    END IF;
    RETURN CAST(REPLACE(a, ',', '.') AS DECIMAL(65, 30)) = r;
END$$

-- The counts of the record p_record derived from its participant's stored answers, as the
-- race screen counts them: the answers of the record's package given before the race ended
-- for the participant (score below the circuit's finish, fewer wrong answers than the
-- session's limit, given before the session's time was up). Stored into the record; returns
-- the rows changed.
CREATE OR REPLACE FUNCTION zun_hitung(p_record INT)
RETURNS INT NOT DETERMINISTIC MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
    DECLARE v_race VARCHAR(255) DEFAULT NULL;
    DECLARE v_owner VARCHAR(255) DEFAULT NULL;
    DECLARE v_package VARCHAR(255) DEFAULT NULL;
    DECLARE v_circuit VARCHAR(255) DEFAULT NULL;
    DECLARE n INT DEFAULT 0;
    DECLARE score INT DEFAULT 0;
    DECLARE skipped INT DEFAULT 0;
    DECLARE points INT DEFAULT 0;
    DECLARE wrong_limit INT DEFAULT 0;
    DECLARE minutes INT DEFAULT 0;
    DECLARE finish_bound INT;
    DECLARE wrong_bound INT;
    DECLARE total_bound INT;
    SELECT MIN(id_race_det), MIN(id_peserta), MIN(kd_paket), MIN(kd_sirkuit)
        INTO v_race, v_owner, v_package, v_circuit FROM t_race WHERE id = p_record;
    IF v_race IS NULL THEN
        RETURN 0;
    END IF;
    SELECT COUNT(*) INTO points FROM t_det_sirkuit AS d INNER JOIN t__sirkuit AS s
        ON s.kd_sirkuit = d.kd_sirkuit WHERE s.kd_sirkuit = v_circuit;
    SELECT COALESCE(MIN(max_salah), 0), COALESCE(MIN(lama), 0) INTO wrong_limit, minutes
        FROM (SELECT max_salah, lama FROM t_penyisihan WHERE id_race_det = v_race
              ORDER BY aktif = '1' DESC, id LIMIT 1) AS session;
    SET finish_bound = IF(points > 0, points, 1073741824);
    SET wrong_bound = IF(wrong_limit > 0, wrong_limit, 1073741824);
    SET total_bound = IF(minutes > 0, minutes * 60, 1073741824);
    SELECT COUNT(*), COALESCE(SUM(nilai), 0), COALESCE(SUM(bypass), 0) INTO n, score, skipped
        FROM (SELECT d.nilai, d.bypass, d.given_wkt,
                     SUM(d.nilai) OVER w - d.nilai AS score_before,
                     SUM(IF(d.nilai = 0 AND d.bypass = 0, 1, 0)) OVER w -
                         IF(d.nilai = 0 AND d.bypass = 0, 1, 0) AS wrong_before
                  FROM t_race AS r INNER JOIN t_det_race AS d
                      ON r.id_race_det = d.id_race_det AND d.id_peserta = r.id_peserta
                  WHERE r.id_race_det = v_race AND r.kd_paket = v_package AND r.ijin = '1'
                      AND d.id_peserta = v_owner
                  WINDOW w AS (ORDER BY d.id ROWS UNBOUNDED PRECEDING)) AS given
        WHERE score_before < finish_bound AND wrong_before < wrong_bound
            AND (given_wkt IS NULL OR given_wkt < total_bound);
    UPDATE t_race SET skor = score, benar = score / 2, salah = n - (score / 2 + skipped),
                      tot_bypass = skipped, totalsoal = n
        WHERE id = p_record;
    RETURN ROW_COUNT();
END$$

-- The keterangan a pupil's screen may give the record p_record (NULL: none). "Race" always;
-- an ending only when the server's own figures show it: "Finish" at the circuit's finish
-- score, "Out" at the session's wrong-answer limit, "Game Over" when the session's time is
-- up (3 seconds' allowance for the screen's clock), "Dihentikan" once the teacher stopped the
-- session. Counts must be current (zun_hitung) before.
CREATE OR REPLACE FUNCTION zun_keterangan_sah(p_record INT, p_keterangan VARCHAR(16))
RETURNS VARCHAR(16) NOT DETERMINISTIC READS SQL DATA SQL SECURITY DEFINER
BEGIN
    DECLARE v_race VARCHAR(255) DEFAULT NULL;
    DECLARE v_circuit VARCHAR(255) DEFAULT NULL;
    DECLARE v_skor INT DEFAULT 0;
    DECLARE v_salah DOUBLE DEFAULT 0;
    DECLARE points INT DEFAULT 0;
    DECLARE wrong_limit INT DEFAULT 0;
    DECLARE minutes INT DEFAULT 0;
    DECLARE control VARCHAR(8) DEFAULT NULL;
    IF p_keterangan IS NULL THEN
        RETURN NULL;
    END IF;
    IF p_keterangan = 'Race' THEN
        RETURN 'Race';
    END IF;
    SELECT MIN(id_race_det), MIN(kd_sirkuit), MIN(skor), MIN(salah)
        INTO v_race, v_circuit, v_skor, v_salah FROM t_race WHERE id = p_record;
    SELECT COUNT(*) INTO points FROM t_det_sirkuit AS d INNER JOIN t__sirkuit AS s
        ON s.kd_sirkuit = d.kd_sirkuit WHERE s.kd_sirkuit = v_circuit;
    SELECT COALESCE(MIN(max_salah), 0), COALESCE(MIN(lama), 0), MIN(kendali)
        INTO wrong_limit, minutes, control
        FROM (SELECT max_salah, lama, kendali FROM t_penyisihan WHERE id_race_det = v_race
              ORDER BY aktif = '1' DESC, id LIMIT 1) AS session;
    IF p_keterangan = 'Finish' AND points > 0 AND v_skor >= points
       OR p_keterangan = 'Out' AND wrong_limit > 0 AND v_salah >= wrong_limit
       OR p_keterangan = 'Game Over' AND minutes > 0 AND zun_detik(v_race, NULL) >= minutes * 60 - 3
       OR p_keterangan = 'Dihentikan' AND COALESCE(control = 'S', 0) THEN
        RETURN CASE p_keterangan WHEN 'Finish' THEN 'Finish' WHEN 'Out' THEN 'Out'
                                 WHEN 'Game Over' THEN 'Game Over' ELSE 'Dihentikan' END;
    END IF;
    RETURN NULL;
END$$

-- The Status a pupil's write leaves (p_new NULL keeps it): forward only, "M" to "Race" to
-- "S"; "Race" back to "M" when a screen closes on a race that may go on; an ended record
-- stays ended; any other text is not taken.
CREATE OR REPLACE FUNCTION zun_status_baru(p_old VARCHAR(16), p_new VARCHAR(16))
RETURNS VARCHAR(16) DETERMINISTIC NO SQL SQL SECURITY DEFINER
BEGIN
    IF p_new IS NULL OR zun_berakhir(p_old) THEN
        RETURN p_old;
    END IF;
    IF p_new = 'S' THEN
        RETURN 'S';
    END IF;
    IF p_new = 'Race' AND COALESCE(p_old IN ('M', 'Race'), 0) THEN
        RETURN 'Race';
    END IF;
    IF p_new = 'M' AND COALESCE(p_old IN ('M', 'Race'), 0) THEN
        RETURN 'M';
    END IF;
    RETURN p_old;
END$$

-- The remaining time and speed a pupil's screen may store in the record p_record: none once
-- it ended (its last figures stay); the remaining time at most the session's own (2 seconds'
-- allowance), the speed at most the record's correct answers over the session's seconds (2
-- seconds' allowance); never below 0. NULL in, NULL out. One procedure for both: the race
-- screens write them together every few seconds, and each read of the record and the
-- session's clock costs the server on every one of those writes.
DROP FUNCTION IF EXISTS zun_sisa_sah$$
DROP FUNCTION IF EXISTS zun_kecepatan_sah$$
CREATE OR REPLACE PROCEDURE zun_waktu_sah(p_record INT, p_sisa INT, p_kecepatan DOUBLE,
                                         OUT o_sisa INT, OUT o_kecepatan DOUBLE)
SQL SECURITY DEFINER
BEGIN
    DECLARE v_race VARCHAR(255) DEFAULT NULL;
    DECLARE v_status VARCHAR(16) DEFAULT NULL;
    DECLARE v_benar DOUBLE DEFAULT 0;
    DECLARE minutes INT DEFAULT 0;
    DECLARE seconds INT DEFAULT 0;
    SET o_sisa = NULL, o_kecepatan = NULL;
    IF p_sisa IS NOT NULL OR p_kecepatan IS NOT NULL THEN
        SELECT MIN(id_race_det), MIN(Status), MIN(benar) INTO v_race, v_status, v_benar
            FROM t_race WHERE id = p_record;
        IF NOT zun_berakhir(v_status) THEN
            SET seconds = zun_detik(v_race, NULL);
            IF p_sisa IS NOT NULL THEN
                SELECT COALESCE(MIN(lama), 0) INTO minutes
                    FROM (SELECT lama FROM t_penyisihan WHERE id_race_det = v_race
                          ORDER BY aktif = '1' DESC, id LIMIT 1) AS session;
                SET o_sisa = GREATEST(0, LEAST(p_sisa, minutes * 60 - seconds + 2));
            END IF;
            IF p_kecepatan IS NOT NULL THEN
                SET o_kecepatan = GREATEST(0, LEAST(p_kecepatan,
                                                    ROUND(v_benar / GREATEST(seconds - 2, 1), 2)
                                                        + 0.01));
            END IF;
        END IF;
    END IF;
END$$

-- The claimed participant's permitted record of the session goes to "Race", only from "M".
CREATE OR REPLACE FUNCTION zun_klaim(p_token VARCHAR(64), p_race VARCHAR(255),
                                     p_screen CHAR(36))
RETURNS INT NOT DETERMINISTIC MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
    DECLARE owner VARCHAR(255) DEFAULT zun_pemilik(p_token);
    UPDATE t_race SET Status = 'Race', screen_uid = p_screen, last_seen = NOW(3)
        WHERE id_race_det = p_race AND id_peserta = owner AND ijin = 1 AND Status = 'M';
    RETURN ROW_COUNT();
END$$

-- Status of the claimed participant's permitted record(s) of the session, as zun_status_baru
-- allows: a record that ended ("S") stays ended; only the teacher's program lets a pupil in
-- again.
CREATE OR REPLACE FUNCTION zun_status(p_token VARCHAR(64), p_race VARCHAR(255),
                                      p_status VARCHAR(16))
RETURNS INT NOT DETERMINISTIC MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
    DECLARE owner VARCHAR(255) DEFAULT zun_pemilik(p_token);
    UPDATE t_race SET Status = zun_status_baru(Status, p_status)
        WHERE id_race_det = p_race AND id_peserta = owner AND ijin = 1;
    RETURN ROW_COUNT();
END$$

-- A claimed record left at "Race" by a program that ended goes back to "M".
CREATE OR REPLACE FUNCTION zun_lepas(p_token VARCHAR(64), p_race VARCHAR(255))
RETURNS INT NOT DETERMINISTIC MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
    DECLARE owner VARCHAR(255) DEFAULT zun_pemilik(p_token);
    UPDATE t_race SET Status = 'M'
        WHERE id_race_det = p_race AND id_peserta = owner AND Status = 'Race';
    RETURN ROW_COUNT();
END$$

-- Progress of the claimed participant's record: the row p_record when above 0, else the first
-- permitted record of the session. The counts and score are the server's own (zun_hitung);
-- the Status moves as zun_status_baru allows, the keterangan as zun_keterangan_sah and
-- zun_keterangan_baru allow, the remaining time and speed as zun_waktu_sah bounds them. A NULL
-- value keeps the column. Returns the rows changed.
CREATE OR REPLACE FUNCTION zun_catat(p_token VARCHAR(64), p_record INT, p_race VARCHAR(255),
                                     p_status VARCHAR(16), p_keterangan VARCHAR(16),
                                     p_sisa INT, p_kecepatan DOUBLE)
RETURNS INT NOT DETERMINISTIC MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
    DECLARE owner VARCHAR(255) DEFAULT zun_pemilik(p_token);
    DECLARE target INT DEFAULT p_record;
    DECLARE counted INT DEFAULT 0;
    DECLARE v_keterangan VARCHAR(16);
    DECLARE v_sisa INT;
    DECLARE v_kecepatan DOUBLE;
    IF target IS NULL OR target <= 0 THEN
        SELECT MIN(id) INTO target FROM t_race
            WHERE id_race_det = p_race AND id_peserta = owner AND ijin = 1;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM t_race WHERE id = target AND id_peserta = owner) THEN
        RETURN 0;
    END IF;
    SET counted = zun_hitung(target);
    IF p_status IS NULL AND p_keterangan IS NULL AND p_sisa IS NULL AND p_kecepatan IS NULL THEN
        RETURN counted;  -- only the counts, as after each answer: nothing else to bound or write
    END IF;
    SET v_keterangan = zun_keterangan_sah(target, p_keterangan);
    CALL zun_waktu_sah(target, p_sisa, p_kecepatan, v_sisa, v_kecepatan);
    -- keterangan first, so that its rule sees the Status the record had.
    UPDATE t_race SET keterangan = zun_keterangan_baru(Status, keterangan, v_keterangan),
                      Status = zun_status_baru(Status, p_status),
                      sisa_wkt = COALESCE(GREATEST(v_sisa, 0), sisa_wkt),
                      kecepatan = COALESCE(v_kecepatan, kecepatan)
        WHERE id = target AND id_peserta = owner;
    RETURN GREATEST(counted, ROW_COUNT());
END$$

-- The database server's time of reaching the finish, kept once stamped; only for a record
-- whose score, counted by the server, reached the circuit's finish.
CREATE OR REPLACE FUNCTION zun_selesai(p_token VARCHAR(64), p_race VARCHAR(255))
RETURNS INT NOT DETERMINISTIC MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
    DECLARE owner VARCHAR(255) DEFAULT zun_pemilik(p_token);
    DECLARE target INT DEFAULT NULL;
    SELECT MIN(id) INTO target FROM t_race
        WHERE id_race_det = p_race AND id_peserta = owner AND ijin = 1;
    IF target IS NULL THEN
        RETURN 0;
    END IF;
    DO zun_hitung(target);
    IF zun_keterangan_sah(target, 'Finish') IS NULL THEN
        RETURN 0;
    END IF;
    UPDATE t_race SET finish_at = COALESCE(finish_at, NOW(3)) WHERE id = target;
    RETURN ROW_COUNT();
END$$

-- One answer (p_bypass 1: a skip) of the claimed participant, stored once per p_uid. Refused
-- when the participant has no record in the session. What the server takes from the screen:
-- the mark is 0 or 2, and 0 whenever zun_periksa finds the answer wrong; a skip is marked 0
-- and "bypass"; `ket` follows the mark. The time the answer was given is the screen's, at
-- most the session's own elapsed seconds now (1 second's allowance; NULL: now) when the
-- session's start is stored, else at most its length. An answer given after the record
-- ended is not stored (0). More than 8 answers (skips aside) given
-- within 2 seconds are refused: no person types that fast.
CREATE OR REPLACE FUNCTION zun_jawab(p_token VARCHAR(64), p_race VARCHAR(255),
                                     p_soal VARCHAR(1000), p_jwb VARCHAR(1000),
                                     p_key VARCHAR(1000), p_nilai INT, p_bypass INT,
                                     p_ket VARCHAR(16), p_uid CHAR(36), p_given INT)
RETURNS INT NOT DETERMINISTIC MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
    DECLARE owner VARCHAR(255) DEFAULT zun_pemilik(p_token);
    DECLARE records INT DEFAULT 0;
    DECLARE ended DATETIME(3) DEFAULT NULL;
    DECLARE now_s INT DEFAULT zun_detik(p_race, NULL);
    -- Without a clock of the session's own on the server (no stored start) the stored seconds
    -- may stand still: the answer's time is then bounded by the session's length only.
    DECLARE clocked INT DEFAULT EXISTS (SELECT 1 FROM t_penyisihan
                                            WHERE id_race_det = p_race AND clock_start IS NOT NULL);
    DECLARE latest INT DEFAULT 1073741824;
    DECLARE given INT;
    DECLARE skip INT DEFAULT IF(COALESCE(p_bypass, 0) <> 0, 1, 0);
    DECLARE mark INT;
    SELECT COUNT(*), MIN(IF(ijin = 1, ended_at, NULL)) INTO records, ended FROM t_race
        WHERE id_race_det = p_race AND id_peserta = owner;
    IF records = 0 THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Tidak ada catatan lomba untuk jawaban ini';
    END IF;
    -- An answer sent again after a lost outcome is never refused: it is already stored.
    IF p_uid IS NOT NULL AND EXISTS (SELECT 1 FROM t_det_race WHERE answer_uid = p_uid) THEN
        RETURN 0;
    END IF;
    IF clocked THEN
        SET latest = now_s + 1;
    ELSE
        SELECT COALESCE(MIN(lama) * 60, latest) INTO latest
            FROM (SELECT lama FROM t_penyisihan WHERE id_race_det = p_race AND lama > 0
                  ORDER BY aktif = '1' DESC, id LIMIT 1) AS session;
    END IF;
    SET given = LEAST(GREATEST(COALESCE(p_given, now_s), 0), latest);
    IF clocked AND ended IS NOT NULL AND given > zun_detik(p_race, ended) + 1 THEN
        RETURN 0;
    END IF;
    IF skip = 0 AND (SELECT COUNT(*) FROM t_det_race
                         WHERE id_race_det = p_race AND id_peserta = owner AND bypass = 0
                           AND given_wkt BETWEEN given - 1 AND given) >= 8 THEN
        SIGNAL SQLSTATE '45000'
            SET MESSAGE_TEXT = 'Terlalu banyak jawaban dalam waktu sesingkat ini';
    END IF;
    SET mark = IF(skip = 0 AND COALESCE(p_nilai = 2, 0) AND zun_periksa(p_soal, p_jwb) <> 0,
                  2, 0);
    INSERT INTO t_det_race (id_race_det, id_peserta, soal, jwbsiswa, `key`, bypass, nilai, ket,
                            answer_uid, given_wkt, stored_at)
        VALUES (p_race, owner, p_soal, p_jwb, p_key, skip, mark,
                IF(skip = 1, 'bypass', IF(mark = 2, 'Benar', 'Salah')), p_uid, given, NOW(3))
        ON DUPLICATE KEY UPDATE id = id;
    RETURN ROW_COUNT();
END$$

-- Presence of the race screen p_screen ('' for none) on the claimed record; p_leaving 1 clears it.
CREATE OR REPLACE FUNCTION zun_hadir(p_token VARCHAR(64), p_race VARCHAR(255),
                                     p_screen VARCHAR(36), p_leaving INT)
RETURNS INT NOT DETERMINISTIC MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
    DECLARE owner VARCHAR(255) DEFAULT zun_pemilik(p_token);
    UPDATE t_race SET last_seen = IF(p_leaving = 1, NULL, NOW(3))
        WHERE id_race_det = p_race AND id_peserta = owner AND ijin = 1
          AND COALESCE(screen_uid, '') = COALESCE(p_screen, '')
        ORDER BY id LIMIT 1;
    RETURN ROW_COUNT();
END$$
-- A racing screen's sign of life and its remaining time and speed in one statement, one
-- commit and one look-up of the claim: with p_presence 1 as zun_hadir(p_token, p_race,
-- p_screen, 0), and the remaining time and speed given (NULL keeps a column) into the record
-- p_record as zun_catat. Both are usually the same row, written once.
CREATE OR REPLACE FUNCTION zun_detak(p_token VARCHAR(64), p_race VARCHAR(255), p_record INT,
                                     p_sisa INT, p_kecepatan DOUBLE, p_presence INT,
                                     p_screen VARCHAR(36))
RETURNS INT NOT DETERMINISTIC MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
    DECLARE owner VARCHAR(255) DEFAULT zun_pemilik(p_token);
    DECLARE seen INT DEFAULT NULL;
    DECLARE timed INT DEFAULT IF(p_record > 0 AND (p_sisa IS NOT NULL OR p_kecepatan IS NOT NULL),
                                 p_record, NULL);
    DECLARE v_sisa INT DEFAULT NULL;
    DECLARE v_kecepatan DOUBLE DEFAULT NULL;
    IF p_presence = 1 THEN
        SELECT MIN(id) INTO seen FROM t_race
            WHERE id_race_det = p_race AND id_peserta = owner AND ijin = 1
              AND COALESCE(screen_uid, '') = COALESCE(p_screen, '');
    END IF;
    IF timed IS NOT NULL THEN
        CALL zun_waktu_sah(timed, p_sisa, p_kecepatan, v_sisa, v_kecepatan);
    END IF;
    UPDATE t_race SET last_seen = IF(id = seen, NOW(3), last_seen),
                      sisa_wkt = IF(id = timed, COALESCE(GREATEST(v_sisa, 0), sisa_wkt), sisa_wkt),
                      kecepatan = IF(id = timed, COALESCE(v_kecepatan, kecepatan), kecepatan)
        WHERE id IN (seen, timed) AND id_peserta = owner;
    RETURN ROW_COUNT();
END$$
-- One round of a race screen's polling, in one statement: the standings records changed
-- after p_after (every record of the session when NULL; in the columns of the standings
-- reads, with only what the race screen shows: kelas, Status, benar, salah, kecepatan and
-- keterangan are NULL), then, when p_rest is 1, the session rows, the current package row
-- and the participant's own record. Written first: a remaining time and speed given (p_sisa,
-- p_kecepatan; NULL keeps a column) into the record p_record, and with p_presence 1 the sign
-- of life of the race screen p_screen (as zun_hadir); through the claim of p_token on a
-- pupil's machine, directly for the teacher's account. Invoker's rights: the direct writes
-- need the teacher's rights on t_race.
CREATE OR REPLACE PROCEDURE zun_putaran(p_token VARCHAR(64), p_race VARCHAR(255),
                                        p_participant VARCHAR(255), p_after BIGINT,
                                        p_rest INT, p_record INT, p_sisa INT,
                                        p_kecepatan DOUBLE, p_presence INT,
                                        p_screen VARCHAR(36))
SQL SECURITY INVOKER
BEGIN
    IF p_token IS NOT NULL THEN
        IF p_presence = 1 OR (p_record > 0 AND (p_sisa IS NOT NULL OR p_kecepatan IS NOT NULL))
        THEN
            DO zun_detak(p_token, p_race, p_record, p_sisa, p_kecepatan, p_presence, p_screen);
        END IF;
    ELSE
        IF p_presence = 1 THEN
            UPDATE t_race SET last_seen = NOW(3)
                WHERE id_race_det = p_race AND id_peserta = p_participant AND ijin = 1
                  AND COALESCE(screen_uid, '') = COALESCE(p_screen, '')
                ORDER BY id LIMIT 1;
        END IF;
        IF p_record > 0 AND (p_sisa IS NOT NULL OR p_kecepatan IS NOT NULL) THEN
            UPDATE t_race SET sisa_wkt = COALESCE(GREATEST(p_sisa, 0), sisa_wkt),
                              kecepatan = COALESCE(p_kecepatan, kecepatan)
                WHERE id = p_record;
        END IF;
    END IF;
    IF p_after IS NULL THEN
        SELECT * FROM v_klasemen WHERE id_race_det = p_race;
    ELSE
        SELECT * FROM v_klasemen_berubah WHERE id_race_det = p_race AND chg > p_after;
    END IF;
    IF p_rest = 1 THEN
        -- The stored clock read with the server's time, as store/SessionStore.cpp reads it.
        SELECT id_race_det, aktif, lama, max_salah, max_bypass, hit_mundur, mode_jawab, wkt,
               sisawkt, wkt_mulai, currenttime, kendali,
               TIMESTAMPDIFF(MICROSECOND, clock_start, NOW(3)),
               TIMESTAMPDIFF(MICROSECOND, clock_start, paused_at), paused_ms,
               DATE_FORMAT(clock_start, '%H:%i:%s')
            FROM v_penyisihan WHERE id_race_det = p_race ORDER BY id;
        SELECT kd_paket, bil_negatif, batas_bawah, batas_atas
            FROM v_paket WHERE indeks_paket = '1' ORDER BY id LIMIT 1;
        SELECT id, id_race_det, id_peserta, kd_paket, kd_sirkuit, Status, keterangan, skor, benar,
               salah, tot_bypass, totalsoal, sisa_wkt, kecepatan, screen_uid
            FROM v_race WHERE id_race_det = p_race AND id_peserta = p_participant AND ijin = '1'
            ORDER BY id LIMIT 1;
    END IF;
END$$

-- One answer stored directly, as the teacher's account stores it (invoker's rights: only an
-- account with the right to write t_det_race may), once per p_uid: a repeated uid leaves the
-- row as it is. Returns the rows stored (1, or 0 for a repeat).
CREATE OR REPLACE FUNCTION zun_jawab_langsung(p_race VARCHAR(255), p_participant VARCHAR(255),
                                              p_soal VARCHAR(1000), p_jwb VARCHAR(1000),
                                              p_key VARCHAR(1000), p_nilai INT, p_bypass INT,
                                              p_ket VARCHAR(16), p_uid CHAR(36), p_given INT)
RETURNS INT NOT DETERMINISTIC MODIFIES SQL DATA SQL SECURITY INVOKER
BEGIN
    INSERT INTO t_det_race (id_race_det, id_peserta, soal, jwbsiswa, `key`, bypass, nilai, ket,
                            answer_uid, given_wkt, stored_at)
        VALUES (p_race, p_participant, p_soal, p_jwb, p_key, COALESCE(p_bypass, 0), p_nilai,
                p_ket, p_uid, p_given, NOW(3))
        ON DUPLICATE KEY UPDATE id = id;
    RETURN ROW_COUNT();
END$$

-- One answer, and the participant's counts: stores the answer (through the claim of p_token
-- on a pupil's machine, directly for the teacher's account), sums the answers that count
-- (those of the record's package p_package given before the race ended for the participant:
-- score below p_finish, fewer than p_wrong wrong answers, given before p_total seconds; a
-- bound of 0 or less is not applied) and stores the counts into the participant's first
-- permitted record of the session unless another race screen holds it (p_screen '' claims
-- none). Returns one row: whether the answer was new, the sums (rows, score, skipped) and
-- the record id the counts went to (0: none).
CREATE OR REPLACE PROCEDURE zun_jawab_hitung(p_token VARCHAR(64), p_race VARCHAR(255),
                                             p_participant VARCHAR(255), p_soal VARCHAR(1000),
                                             p_jwb VARCHAR(1000), p_key VARCHAR(1000),
                                             p_nilai INT, p_bypass INT, p_ket VARCHAR(16),
                                             p_uid CHAR(36), p_given INT,
                                             p_package VARCHAR(255), p_finish INT, p_wrong INT,
                                             p_total INT, p_screen VARCHAR(36))
SQL SECURITY INVOKER
BEGIN
    DECLARE added INT DEFAULT 0;
    DECLARE n INT DEFAULT 0;
    DECLARE score INT DEFAULT 0;
    DECLARE skipped INT DEFAULT 0;
    DECLARE target INT DEFAULT NULL;
    DECLARE holder VARCHAR(36) DEFAULT NULL;
    DECLARE finish_bound INT DEFAULT IF(p_finish > 0, p_finish, 1073741824);
    DECLARE wrong_bound INT DEFAULT IF(p_wrong > 0, p_wrong, 1073741824);
    DECLARE total_bound INT DEFAULT IF(p_total > 0, p_total, 1073741824);
    IF p_token IS NOT NULL THEN
        SET added = zun_jawab(p_token, p_race, p_soal, p_jwb, p_key, p_nilai, p_bypass, p_ket,
                              p_uid, p_given);
    ELSE
        SET added = zun_jawab_langsung(p_race, p_participant, p_soal, p_jwb, p_key, p_nilai,
                                       p_bypass, p_ket, p_uid, p_given);
    END IF;
    SELECT COUNT(*), COALESCE(SUM(nilai), 0), COALESCE(SUM(bypass), 0) INTO n, score, skipped
        FROM (SELECT d.nilai, d.bypass, d.given_wkt,
                     SUM(d.nilai) OVER w - d.nilai AS score_before,
                     SUM(IF(d.nilai = 0 AND d.bypass = 0, 1, 0)) OVER w -
                         IF(d.nilai = 0 AND d.bypass = 0, 1, 0) AS wrong_before
                  FROM v_race AS r INNER JOIN v_det_race AS d
                      ON r.id_race_det = d.id_race_det AND d.id_peserta = r.id_peserta
                  WHERE r.id_race_det = p_race AND r.kd_paket = p_package AND r.ijin = '1'
                      AND d.id_peserta = p_participant
                  WINDOW w AS (ORDER BY d.id ROWS UNBOUNDED PRECEDING)) AS given
        WHERE score_before < finish_bound AND wrong_before < wrong_bound
            AND (given_wkt IS NULL OR given_wkt < total_bound);
    SELECT MIN(id) INTO target FROM v_race
        WHERE id_race_det = p_race AND id_peserta = p_participant AND ijin = '1';
    IF target IS NOT NULL THEN
        SELECT screen_uid INTO holder FROM v_race WHERE id = target;
        IF COALESCE(p_screen, '') <> '' AND COALESCE(holder, '') <> ''
                AND holder <> p_screen THEN
            SET target = NULL;
        END IF;
    END IF;
    IF target IS NOT NULL THEN
        IF p_token IS NOT NULL THEN
            -- The server counts the stored record itself (the sums above are the screen's).
            DO zun_catat(p_token, target, p_race, NULL, NULL, NULL, NULL);
        ELSE
            UPDATE t_race SET skor = score, benar = score / 2, salah = n - (score / 2 + skipped),
                              tot_bypass = skipped, totalsoal = n
                WHERE id = target;
        END IF;
    END IF;
    SELECT added, n, score, skipped, COALESCE(target, 0);
END$$
DELIMITER ;

-- The kind of question an answer row is for, from its question text as the race screen writes
-- it (questions/AnswerKind.cpp holds the same rule for the program; a test keeps the two
-- equal): 0 whole numbers, 1 negative numbers, 2 missing operand ("12+?=30"), 3 fractions
-- ("1 / 2+1 / 3"), 4 decimals ("0,25x0,4"), 5 comparison ("0,37 ? 0,5"), 6 conversion
-- ("7 jam = "), 7 simplification (a lone number such as "3/6", or nothing).
DELIMITER $$
CREATE OR REPLACE FUNCTION zun_jenis(p_soal VARCHAR(1000))
RETURNS TINYINT DETERMINISTIC NO SQL SQL SECURITY DEFINER
BEGIN
    DECLARE s VARCHAR(1000) DEFAULT COALESCE(p_soal, '');
    DECLARE t VARCHAR(1000) DEFAULT TRIM(BOTH ' ' FROM COALESCE(p_soal, ''));
    IF LOCATE('=', s) > 0 THEN
        RETURN IF(LOCATE('?', s) > 0, 2, 6);
    END IF;
    IF LOCATE(' ? ', s) > 0 THEN
        RETURN 5;
    END IF;
    IF t = '' OR t REGEXP '^[0-9]+([,./][0-9]+)?$' THEN
        RETURN 7;
    END IF;
    IF LOCATE(' / ', s) > 0 THEN
        RETURN 3;
    END IF;
    IF s REGEXP '[0-9][,.][0-9]' THEN
        RETURN 4;
    END IF;
    IF s REGEXP '(^|[-+x/=] *)-' THEN
        RETURN 1;
    END IF;
    RETURN 0;
END$$

-- The operation a question shows ("+", "-", "x", "/"), or NULL where it shows none (comparison,
-- conversion, simplification): the first operator left once the sign minuses and then the
-- fractions' bars are taken out.
CREATE OR REPLACE FUNCTION zun_operasi(p_soal VARCHAR(1000))
RETURNS CHAR(1) DETERMINISTIC NO SQL SQL SECURITY DEFINER
BEGIN
    DECLARE k TINYINT DEFAULT zun_jenis(p_soal);
    DECLARE bare VARCHAR(1000);
    DECLARE op VARCHAR(4);
    IF k >= 5 THEN
        RETURN NULL;
    END IF;
    SET bare = REPLACE(REGEXP_REPLACE(p_soal, '(^|[-+x/=])( *)-', '\\1\\2'), ' / ', '');
    SET op = LOWER(REGEXP_SUBSTR(bare, '[-+x/]'));
    RETURN IF(op = '', NULL, op);
END$$

-- The shape of a question: its text with every run of digits as "n" ("n / n+n / n"), so that
-- the same mistake on other numbers groups together.
CREATE OR REPLACE FUNCTION zun_bentuk(p_soal VARCHAR(1000))
RETURNS VARCHAR(64) DETERMINISTIC NO SQL SQL SECURITY DEFINER
    RETURN LEFT(REGEXP_REPLACE(COALESCE(p_soal, ''), '[0-9]+', 'n'), 64)$$

-- Every writer of an answer row (the teacher's program, the pupils' functions, an answer sent
-- again from a journal) gets the kind, operation, shape and the race's model code stored
-- with it, from the record's package code and the package row's negatives and range.
CREATE OR REPLACE TRIGGER t_det_race_jenis BEFORE INSERT ON t_det_race FOR EACH ROW BEGIN
    SET NEW.jenis = zun_jenis(NEW.soal);
    SET NEW.operasi = zun_operasi(NEW.soal);
    SET NEW.bentuk = zun_bentuk(NEW.soal);
    IF NEW.kd_model IS NULL THEN
        SET NEW.kd_model = (SELECT CONCAT(r.kd_paket,
                                          COALESCE(CONCAT('#', p.bil_negatif + 0, '#',
                                                          p.batas_atas + 0), ''))
                                FROM t_race AS r LEFT JOIN t_paket AS p
                                    ON p.indeks_paket = '1' AND p.kd_paket = r.kd_paket
                                WHERE r.id_race_det = NEW.id_race_det
                                    AND r.id_peserta = NEW.id_peserta
                                ORDER BY r.id, p.id LIMIT 1);
    END IF;
END$$
DELIMITER ;

-- Rows written before the kind was recorded are classified once from their text.
UPDATE t_det_race SET jenis = zun_jenis(soal), operasi = zun_operasi(soal),
                      bentuk = zun_bentuk(soal)
    WHERE jenis IS NULL;

-- Each record's answers counted per kind, operation and shape, kept by the triggers below with
-- every answer row written, changed or deleted: the views across races sum these few rows per
-- record instead of every answer of a long history. The key is the primary key so that an
-- answer adds to its own record's row under a lock on that row alone (no gap lock another
-- pupil's answer could wait on).
CREATE TABLE IF NOT EXISTS t_det_race_jumlah (
    id_peserta   VARCHAR(255) NOT NULL,
    id_race_det  VARCHAR(255) NOT NULL,
    jenis        TINYINT NOT NULL,
    operasi      CHAR(1) NOT NULL DEFAULT '',
    bentuk       VARCHAR(64) NOT NULL DEFAULT '',
    soal         INT NOT NULL DEFAULT 0,  -- answers and skips
    benar        INT NOT NULL DEFAULT 0,  -- marked right
    lewat        INT NOT NULL DEFAULT 0,  -- skipped
    salah        INT NOT NULL DEFAULT 0,  -- wrong (skips aside)
    PRIMARY KEY (id_peserta, id_race_det, jenis, operasi, bentuk)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

DELIMITER $$
-- Adds one answer row to its record's counts (p_arah 1) or takes it away (p_arah -1); a count
-- row left with no answer goes.
CREATE OR REPLACE PROCEDURE zun_jumlah(p_peserta VARCHAR(255), p_race VARCHAR(255),
                                       p_jenis TINYINT, p_operasi CHAR(1),
                                       p_bentuk VARCHAR(64), p_nilai INT, p_bypass INT,
                                       p_arah INT)
MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
    INSERT INTO t_det_race_jumlah (id_peserta, id_race_det, jenis, operasi, bentuk, soal, benar,
                                   lewat, salah)
        VALUES (p_peserta, p_race, COALESCE(p_jenis, 0), COALESCE(p_operasi, ''),
                COALESCE(p_bentuk, ''), p_arah, p_arah * (p_nilai > 0 AND p_bypass = 0),
                p_arah * (p_bypass <> 0), p_arah * (p_nilai = 0 AND p_bypass = 0))
        ON DUPLICATE KEY UPDATE soal = soal + VALUES(soal), benar = benar + VALUES(benar),
                                lewat = lewat + VALUES(lewat), salah = salah + VALUES(salah);
    IF p_arah < 0 THEN
        DELETE FROM t_det_race_jumlah
            WHERE id_peserta = p_peserta AND id_race_det = p_race
              AND jenis = COALESCE(p_jenis, 0) AND operasi = COALESCE(p_operasi, '')
              AND bentuk = COALESCE(p_bentuk, '') AND soal <= 0;
    END IF;
END$$

CREATE OR REPLACE TRIGGER t_det_race_jumlah_insert AFTER INSERT ON t_det_race FOR EACH ROW
    CALL zun_jumlah(NEW.id_peserta, NEW.id_race_det, NEW.jenis, NEW.operasi, NEW.bentuk,
                    NEW.nilai, NEW.bypass, 1)$$

CREATE OR REPLACE TRIGGER t_det_race_jumlah_update AFTER UPDATE ON t_det_race FOR EACH ROW BEGIN
    -- An answer stored again (its uid already there) updates nothing that is counted.
    IF NOT (OLD.id_peserta <=> NEW.id_peserta AND OLD.id_race_det <=> NEW.id_race_det
            AND OLD.jenis <=> NEW.jenis AND OLD.operasi <=> NEW.operasi
            AND OLD.bentuk <=> NEW.bentuk AND OLD.nilai <=> NEW.nilai
            AND OLD.bypass <=> NEW.bypass) THEN
        CALL zun_jumlah(OLD.id_peserta, OLD.id_race_det, OLD.jenis, OLD.operasi, OLD.bentuk,
                        OLD.nilai, OLD.bypass, -1);
        CALL zun_jumlah(NEW.id_peserta, NEW.id_race_det, NEW.jenis, NEW.operasi, NEW.bentuk,
                        NEW.nilai, NEW.bypass, 1);
    END IF;
END$$

CREATE OR REPLACE TRIGGER t_det_race_jumlah_delete AFTER DELETE ON t_det_race FOR EACH ROW
    CALL zun_jumlah(OLD.id_peserta, OLD.id_race_det, OLD.jenis, OLD.operasi, OLD.bentuk,
                    OLD.nilai, OLD.bypass, -1)$$
DELIMITER ;

-- The counts of the records written before they were kept (or whose counts disagree with their
-- answer rows) are made anew from the rows.
DELETE j FROM t_det_race_jumlah AS j
    INNER JOIN (SELECT k.id_peserta, k.id_race_det
                    FROM (SELECT id_peserta, id_race_det, SUM(soal) AS n FROM t_det_race_jumlah
                              GROUP BY id_peserta, id_race_det) AS k
                    LEFT JOIN (SELECT id_peserta, id_race_det, COUNT(*) AS n FROM t_det_race
                                   GROUP BY id_peserta, id_race_det) AS a
                        ON a.id_peserta = k.id_peserta AND a.id_race_det = k.id_race_det
                    WHERE a.n IS NULL OR a.n <> k.n) AS stale
        ON stale.id_peserta = j.id_peserta AND stale.id_race_det = j.id_race_det;
INSERT INTO t_det_race_jumlah (id_peserta, id_race_det, jenis, operasi, bentuk, soal, benar,
                               lewat, salah)
    SELECT d.id_peserta, d.id_race_det, COALESCE(d.jenis, 0), COALESCE(d.operasi, ''),
           COALESCE(d.bentuk, ''), COUNT(*), SUM(d.nilai > 0 AND d.bypass = 0),
           SUM(d.bypass <> 0), SUM(d.nilai = 0 AND d.bypass = 0)
        FROM t_det_race AS d
        WHERE NOT EXISTS (SELECT 1 FROM t_det_race_jumlah AS j
                              WHERE j.id_peserta = d.id_peserta AND j.id_race_det = d.id_race_det)
        GROUP BY d.id_peserta, d.id_race_det, COALESCE(d.jenis, 0), COALESCE(d.operasi, ''),
                 COALESCE(d.bentuk, '');
